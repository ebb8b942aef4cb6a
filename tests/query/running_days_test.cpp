/*
 * Checks how a train's cycle and validity fields become the status and remark shown in a result
 * row. The helpers come first: a decimal pattern is turned into binary digits, cut to a mask as
 * long as the cycle, and read one day at a time; weekday names, durations and train classes have
 * tests of their own. The last suite puts validity, cycle and departure day together in
 * evaluateRunningDays, which fills a row from a train record and a travel date. Each case builds
 * its own record and row, so the tests share no state.
 */
#include "network_builder.h"
#include "query/calendar.h"
#include "query/row_format.h"
#include "query/row_text.h"
#include "query/running_days.h"
#include "query/train_class.h"

#include <gtest/gtest.h>

namespace mocheng::query {
namespace {

using namespace std::chrono;
using testing::g;
using testing::u;
using Slot = data::TrainInfo::Slot;

// The text is a decimal number: "21" is 10101 in binary, five digits, so it is padded to eight.
TEST(BitPattern, BinaryDigitsPaddedToWholeNibbles) {
    EXPECT_EQ(bitPattern("0"), "0000");
    EXPECT_EQ(bitPattern("5"), "0101");
    EXPECT_EQ(bitPattern("21"), "00010101");
    // Leading blanks are skipped, while an empty text on the next line counts as zero and still
    // gives one whole nibble.
    EXPECT_EQ(bitPattern("  127"), "01111111");
    EXPECT_EQ(bitPattern(""), "0000");
    // This number does not fit in 32 bits, so just the padding is pinned, not the digits.
    EXPECT_EQ(bitPattern("9999999999").size() % 4, 0u);
}

// The cut is taken from the right: "21" gives 00010101, whose last seven characters are 0010101. A
// short pattern gets its leading zeros from the thirty in front.
TEST(CycleMask, LastCharactersOfThirtyZerosAndThePattern) {
    EXPECT_EQ(cycleMask(7, "21"), "0010101");
    EXPECT_EQ(cycleMask(2, "1"), "01");
    EXPECT_EQ(cycleMask(3, "0"), "000");
    // Thirty zeros and four pattern digits make 34 characters, fewer than the 40 asked for.
    EXPECT_EQ(cycleMask(40, "1"), std::string(30, '0') + "0001"); // shorter than asked: all of it
}

// Day 0 is the mask's last character, so day r sits at period - r - 1. With "21" and period 7 the
// mask 0010101 marks days 0, 2 and 4.
TEST(CycleMask, DayMarkedAgreesWithTheMaskTextWhereverTheTextCoversThePeriod) {
    for (const char* pattern : {"0", "1", "2", "5", "21", "85", "127", "1000", "4294967295", "9999999999"}) {
        // Up to 30 the zeros alone fill the mask, whatever the pattern's length.
        for (int period = 1; period <= 30; ++period) {
            const std::string mask = cycleMask(period, pattern);
            // Must stop the test on failure, since the loop below indexes the mask by the period.
            ASSERT_EQ(mask.size(), static_cast<std::size_t>(period));
            for (int r = 0; r < period; ++r)
                EXPECT_EQ(cycleDayMarked(period, pattern, r), mask[period - r - 1] == '1')
                    << "pattern " << pattern << " period " << period << " day " << r;
        }
    }
    // "127" marks all seven days, so false here comes from the day lying outside 0 to 6.
    EXPECT_FALSE(cycleDayMarked(7, "127", 7));
    EXPECT_FALSE(cycleDayMarked(7, "127", -1));
    EXPECT_FALSE(cycleDayMarked(99, "127", 80)); // past what the mask can hold
}

// Number 0 is Saturday. For a negative number C++'s % gives a negative remainder, so -6 has to be
// brought to 1, which is Sunday.
TEST(WeekdayName, ByNumberModuloSeven) {
    const char* const expected[] = {"六", "日", "一", "二", "三", "四", "五"};
    for (int n = 0; n < 14; ++n) EXPECT_EQ(u(weekdayName(n)), expected[n % 7]) << n;
    EXPECT_EQ(u(weekdayName(-6)), "日");
}

// Hours keep their last two digits: 6125 minutes are 102 hours and 5 minutes, shown as "02:05".
// Negative times divide towards zero and both parts keep their sign, so -65 gives -1 and -5.
TEST(Duration, TwoDigitHoursAndMinutes) {
    std::string out;
    const std::pair<long long, const char*> cases[] = {{545, "09:05"},
                                                       {0, "00:00"},
                                                       {59, "00:59"},
                                                       {6000, "00:00"},
                                                       {6125, "02:05"},
                                                       {1439, "23:59"},
                                                       // Damaged data: hours past 9999, and times that go back.
                                                       {123456, "57:36"},
                                                       {-5, "00:-5"},
                                                       {-65, "-1:-5"}};
    for (const auto& [minutes, text] : cases) {
        // The same string serves each case, so the call has to replace its content rather than
        // append.
        writeDuration(out, minutes);
        EXPECT_EQ(out, text) << minutes;
    }
}

struct ClassCase {
    const char* code;
    const char* air;
    const char* name;
    int factor;
};

class Classify : public ::testing::TestWithParam<ClassCase> {};

// A code without a known name is shown as its own name with factor 0, as "Z" is; an empty code
// gives an empty name.
TEST_P(Classify, NameAndExpressFactorByCode) {
    const ClassCase& c = GetParam();
    data::TrainInfo t;
    t.slotTexts[Slot::ClassCode] = c.code;
    t.slotTexts[Slot::AirConditioned] = c.air;
    const TrainClass k = classify(t);
    EXPECT_EQ(u(k.name), c.name);
    EXPECT_EQ(k.expressFactor, c.factor);
}

INSTANTIATE_TEST_SUITE_P(Codes, Classify,
                         ::testing::Values(ClassCase{"1", "0", "直达", 2}, ClassCase{"2", "1", "新空特快", 2},
                                           ClassCase{"2", "0", "特快", 2}, ClassCase{"3", "1", "新空普快", 1},
                                           ClassCase{"3", "0", "普快", 1}, ClassCase{"4", "1", "新空普客", 0},
                                           ClassCase{"4", "0", "普客", 0}, ClassCase{"A", "1", "新空快速", 2},
                                           ClassCase{"5", "1", "市郊列车", 2}, ClassCase{"8", "1", "城际高速", 2},
                                           ClassCase{"D", "1", "动车组", 2}, ClassCase{"G", "1", "高速动车", 2},
                                           ClassCase{"H", "0", "高速动车", 2}, ClassCase{"Z", "1", "Z", 0},
                                           ClassCase{"", "1", "", 0}));

// A train with validity and cycle, and a row with its departure day.
struct Evaluation {
    const char* name;
    const char* validFrom;
    const char* validTo;
    // 0 and 1 both mean daily, 2 every other day and 7 weekly with the days named; the other
    // length tried, 3, gets a general remark.
    int cycle;
    // Decimal number whose lowest bit stands for the validFrom day. "9" is 1001, so from a
    // Thursday it marks Thursday and Sunday.
    const char* pattern;
    // Days from the origin's departure to this stop's. Validity and cycle are judged on the travel
    // date minus this number: "1" on 16 June looks at 15 June.
    const char* fromDay;
    year_month_day travel;
    // 0 when validity does not cover the origin date, 1 when the train runs, 2 when validity has
    // yet to start, 3 when the cycle leaves the day out.
    int status;
    const char* remark;
};

class EvaluateRunningDays : public ::testing::TestWithParam<Evaluation> {};

TEST_P(EvaluateRunningDays, StatusAndRemark) {
    const Evaluation& e = GetParam();
    data::TrainInfo t;
    t.slotTexts[Slot::ValidFrom] = e.validFrom;
    t.slotTexts[Slot::ValidTo] = e.validTo;
    t.slotTexts[Slot::DayPattern] = e.pattern;
    // The two rule texts differ so that a swap between first and last would show.
    t.slotTexts[Slot::DayRuleFirst] = "00003";
    t.slotTexts[Slot::DayRuleLast] = "00004";
    t.cycleDays = e.cycle;
    ResultRow row;
    row.fromDay = e.fromDay;
    row.remark.kind = RowRemark::Kind::SuspendedToday; // left from an earlier query
    // No case expects 4, so a status left unwritten fails; the daily cases likewise need the old
    // remark cleared.
    row.runStatus = 4;
    evaluateRunningDays(row, t, e.travel);
    EXPECT_EQ(row.runStatus, e.status);
    EXPECT_EQ(u(rowString(row, RowField::Remark)), e.remark);
    // Checked in every case, so these fields must be filled even when the train has expired or has
    // not started.
    EXPECT_EQ(row.validFrom, e.validFrom);
    EXPECT_EQ(row.dayRuleFirst, "00003");
    EXPECT_EQ(row.dayRuleLast, "00004");
}

// Consecutive days, which are cycle days 0, 1 and 2 for a validity starting on 20260615.
constexpr year_month_day kMon{year{2026} / 6 / 15};
constexpr year_month_day kTue{year{2026} / 6 / 16};
constexpr year_month_day kWed{year{2026} / 6 / 17};

// A start still to come wins over an unusable end, hence status 2 with a blank validTo. Ends
// compared as text follow character order: against "20260615", "2026061x" is later because x sorts
// after 5, while "2026061" is a mere prefix and so earlier, which gives status 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EvaluateRunningDays,
    ::testing::Values(
        Evaluation{"Daily", "20260101", "20261231", 1, "1", "0", kMon, 1, ""},
        Evaluation{"AfterValidity", "20260101", "20260614", 1, "1", "0", kMon, 0, ""},
        Evaluation{"LastValidDay", "20260101", "20260615", 1, "1", "0", kMon, 1, ""},
        Evaluation{"StartsLater", "20260620", "20261231", 1, "1", "0", kMon, 2, "2026.06.20开行"},
        // The origin date is the day before the travel date, so the version has not
        // started; the first call at this stop is validFrom plus one day.
        Evaluation{"StartsLaterCountedFromTheOrigin", "20260615", "20261231", 1, "1", "1", kMon, 2, "2026.06.16开行"},
        // Day numbers of the departure up to 9 and beyond, and a damaged negative one.
        Evaluation{"OriginNineDaysBack", "20260606", "20260606", 1, "1", "9", kMon, 1, ""},
        Evaluation{"OriginTwelveDaysBack", "20260603", "20260603", 1, "1", "12", kMon, 1, ""},
        Evaluation{"OriginADayAhead", "20260616", "20260616", 1, "1", "-1", kMon, 1, ""},
        Evaluation{"OriginNineDaysBackIsBefore", "20260607", "20261231", 1, "1", "9", kMon, 2, "2026.06.16开行"},
        Evaluation{"StartsAcrossMonthEnd", "20260630", "20261231", 1, "1", "2", kMon, 2, "2026.07.02开行"},
        Evaluation{"EveryOtherDayToday", "20260615", "20261231", 2, "1", "0", kMon, 1, "隔日开，今日开"},
        Evaluation{"EveryOtherDayNotToday", "20260615", "20261231", 2, "1", "0", kTue, 3, "隔日开，今日停"},
        Evaluation{"EveryOtherDayByOriginDate", "20260615", "20261231", 2, "1", "1", kTue, 1, "隔日开，今日开"},
        Evaluation{"PatternZeroNeverRuns", "20260615", "20261231", 2, "0", "0", kMon, 3, "隔日开，今日停"},
        Evaluation{"WeeklyMonWedFri", "20260615", "20261231", 7, "21", "0", kWed, 1, "周一三五开行"},
        Evaluation{"WeeklyNotOnTuesday", "20260615", "20261231", 7, "21", "0", kTue, 3, "周一三五开行"},
        // validFrom a Thursday: cycle day 0 is Thursday, day 3 Sunday.
        Evaluation{"WeeklyFromThursday", "20260611", "20261231", 7, "9", "0", kMon, 3, "周四日开行"},
        Evaluation{"OtherCycle", "20260615", "20261231", 3, "1", "0", kTue, 3, "非每日开行"},
        Evaluation{"OtherCycleRunning", "20260612", "20261231", 3, "1", "0", kMon, 1, "非每日开行"},
        // A blank cycle counts as daily.
        Evaluation{"CycleZeroIsDaily", "20260101", "20261231", 0, "0", "0", kMon, 1, ""},
        Evaluation{"ValidFromNotADate", "        ", "20261231", 1, "1", "0", kMon, 0, ""},
        // Validity ends that are no dates count by their text against the origin's.
        Evaluation{"ValidToWithABlank", "20260101", "2026063 ", 1, "1", "0", kMon, 1, ""},
        Evaluation{"ValidToWithALetter", "20260101", "2026061x", 1, "1", "0", kMon, 1, ""},
        Evaluation{"ValidToLetterBeforeTheDigits", "20260101", "2026O615", 1, "1", "0", kMon, 1, ""},
        Evaluation{"ValidToCutShort", "20260101", "2026061", 1, "1", "0", kMon, 0, ""},
        Evaluation{"ValidToEmpty", "20260101", "", 1, "1", "0", kMon, 0, ""},
        Evaluation{"ValidToBlankBeforeValidity", "20260620", "        ", 1, "1", "0", kMon, 2, "2026.06.20开行"},
        Evaluation{"ValidToAllNines", "20260101", "99999999", 1, "1", "0", kMon, 1, ""},
        // 31 February runs on into March, as a date; as a text it still orders before 0301.
        Evaluation{"ValidFromPastTheMonthEnd", "20260231", "20261231", 1, "1", "0", year_month_day{year{2026} / 3 / 1},
                   1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mocheng::query
