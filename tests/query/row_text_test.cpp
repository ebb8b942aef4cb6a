// A row's texts written from its numbers and views: what a damaged record shows, and the
// comparisons that stand in for comparing the texts.
#include "network_builder.h"
#include "query/result_table.h"
#include "query/row_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mocheng::query::testing {
namespace {

// A record's time field as the list has always shown it: its first two characters, ":",
// its last two; a field cut short by a NUL shows what is left of it. The two numbers are
// those a duration is recomputed from, read off that text.
struct TimeCase {
    const char* hhmm;
    const char* text;
    int hours, minutes;
    std::optional<int> clock;
};

class RecordTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RecordTimes, ShowAsTheRecordHoldsThem) {
    const TimeCase& c = GetParam();
    const RowTime t = RowTime::ofRecord(c.hhmm);
    std::string text;
    writeTime(text, t);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(t.hoursValue(), c.hours);
    EXPECT_EQ(t.minutesValue(), c.minutes);
    EXPECT_EQ(t.clock(), c.clock);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RecordTimes,
    ::testing::Values(TimeCase{"0830", "08:30", 8, 30, 510}, TimeCase{"2359", "23:59", 23, 59, 1439},
                      TimeCase{"    ", "  :  ", 0, 0, std::nullopt}, TimeCase{"8 30", "8 :30", 8, 30, std::nullopt},
                      TimeCase{"123", "12:23", 12, 23, 12 * 60 + 23}, TimeCase{"12", "12:12", 12, 12, 12 * 60 + 12},
                      // "1:1": characters 3 and 4 of the text are past its end.
                      TimeCase{"1", "1:1", 1, 0, std::nullopt}, TimeCase{"", ":", 0, 0, std::nullopt}));

TEST(RowTimes, RuleFieldsAndMinutesShowLikeTheRecordsTimes) {
    std::string text;
    writeTime(text, RowTime::of("07", "05"));
    EXPECT_EQ(text, "07:05");
    writeTime(text, RowTime::of("7", "05")); // a rule record cut after one hour digit
    EXPECT_EQ(text, "7:05");
    EXPECT_EQ(RowTime::of("7", "05").minutesValue(), 5);
    EXPECT_EQ(RowTime::ofMinutes(0), RowTime::ofRecord("0000"));
    EXPECT_EQ(RowTime::ofMinutes(1439), RowTime::ofRecord("2359"));
    EXPECT_EQ(RowTime::ofMinutes(1439).clock(), 1439);
}

// The route and the number are compared without writing them; the answer must be the one
// the texts give, names with "-" and a final "　" included.
ResultRow routed(const char* origin, const char* terminal, const char* number) {
    ResultRow r;
    r.originStation = origin;
    r.terminalStation = terminal;
    r.shownNumber = number;
    return r;
}

TEST(RowComparisons, AnswerAsTheTextsCompare) {
    const std::string blank(data::kFullWidthBlank);
    const std::string a = "A", aBlank = "A" + blank, dashA = "-A", b = "B", bDash = "B-";
    const ResultRow rows[] = {
        routed("B", "A", "K1"),    routed("B", aBlank.c_str(), "K1"),
        routed("B-", "-A", "K1"),  routed("B--", "A", "K1"),
        routed("B", "--A", " K1"), routed("", "A", "K1"),
        routed("B", "A", "K1 "),   routed("B", "", ""),
        routed("B-", "", ""),
    };
    ResultRow cleared = rows[0];
    cleared.listNumber = 2;
    std::vector<ResultRow> all(std::begin(rows), std::end(rows));
    all.push_back(cleared);
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            const std::string routeI = rowString(all[i], RowField::Route), routeJ = rowString(all[j], RowField::Route);
            const std::string numberI = rowString(all[i], RowField::TrainNumber);
            const std::string numberJ = rowString(all[j], RowField::TrainNumber);
            EXPECT_EQ(sameRoute(all[i], all[j]), routeI == routeJ) << routeI << " / " << routeJ;
            EXPECT_EQ(routeIs(all[i], routeJ), routeI == routeJ) << routeI << " / " << routeJ;
            EXPECT_EQ(sameTrainNumber(all[i], all[j]), numberI == numberJ) << numberI << " / " << numberJ;
            EXPECT_EQ(trainNumberIs(all[i], numberJ), numberI == numberJ) << numberI << " / " << numberJ;
        }
        // The duplicate test finds a row's items by this key, and an item owning its texts
        // by the key of its text.
        const std::string numberI = rowString(all[i], RowField::TrainNumber);
        EXPECT_EQ(trainNumberKey(all[i]), ResultTable::pairKey(numberI)) << numberI;
    }
    // A number that is a prefix of another, or differs by a blank, is another number.
    for (const char* other : {" K", " K1 ", "K1", " K10", "", " "}) EXPECT_FALSE(trainNumberIs(rows[0], other)) << other;
    EXPECT_EQ(rowString(rows[1], RowField::Route), "B-A"); // the terminal's "　" is not shown
    EXPECT_EQ(rowString(cleared, RowField::Route), "");
    EXPECT_EQ(rowString(cleared, RowField::TrainNumber), "");
    EXPECT_EQ(rowString(cleared, RowField::TrainClass), "2");
    EXPECT_EQ(trimmedTrainNumber(rows[6]), "K1");
    EXPECT_EQ(trimmedTrainNumber(cleared), "");
}

} // namespace
} // namespace mocheng::query::testing
