// The date rules every layer reads and writes dates by.

#include "base/dates.h"

#include <gtest/gtest.h>

#include <string>

namespace mocheng::base {
namespace {

using namespace std::chrono;

// Expected days come from std::chrono alone, so they do not depend on the readers being tested.
constexpr Day day(int y, unsigned m, unsigned d) { return sys_days{year{y} / month{m} / d}; }

TEST(Dates, WholeDaysAcrossTheYearEndAndLeapDays) {
    const auto a = parseRuleDate("20241231");
    const auto b = parseRuleDate("20250301");
    ASSERT_TRUE(a && b);
    // Counted from 31 December: 31 days to the end of January, 28 for February 2025 and 1 more to
    // 1 March make 60.
    EXPECT_EQ(daysBetween(*a, *b), 60);
    EXPECT_EQ(compactDate(*parseRuleDate("20240228") + days{1}).view(), "20240229");
    EXPECT_EQ(dottedDate(*a + days{1}).view(), "2025.01.01");
    EXPECT_EQ(yearMonthNumber(*b), 202503);
    // Refused in turn: seven characters, month 13, a blank in place of a month digit, and day 00.
    EXPECT_FALSE(parseRuleDate("2025130"));
    EXPECT_FALSE(parseRuleDate("20251301"));
    EXPECT_FALSE(parseRuleDate("2025 101"));
    EXPECT_FALSE(parseRuleDate("20250100"));
}

// One text through the three readers: which of them take it, and as which day.
struct ReadCase {
    const char* text;
    std::optional<Day> compact, iso, rule;
};

class DateReading : public ::testing::TestWithParam<ReadCase> {};

// Comparing whole optionals checks both whether a reader takes the text and which day it makes of
// it.
TEST_P(DateReading, EachReaderTakesWhatItsFormAllows) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(parseCompactDate(c.text), c.compact);
    EXPECT_EQ(parseIsoDate(c.text), c.iso);
    EXPECT_EQ(parseRuleDate(c.text), c.rule);
}

// The expected result where a reader must refuse the text.
const std::optional<Day> none;

// February 2027 has 28 days, so day 31 lies three past its end and the rule reader gives 3 March.
// That leniency covers only days up to 31: day 00, day 32 and month 13 are refused by all three
// readers. The compact reader, unlike the rule reader, also refuses trailing characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateReading,
    ::testing::Values(ReadCase{"20270110", day(2027, 1, 10), none, day(2027, 1, 10)},
                      ReadCase{"2027-01-10", none, day(2027, 1, 10), none},
                      ReadCase{"20240229", day(2024, 2, 29), none, day(2024, 2, 29)},
                      // Past the end of February: no calendar date, but the rules run on.
                      ReadCase{"20270231", none, none, day(2027, 3, 3)}, ReadCase{"2027-02-31", none, none, none},
                      ReadCase{"20271301", none, none, none}, ReadCase{"20270100", none, none, none},
                      ReadCase{"20270132", none, none, none},
                      // The rules read the first eight characters of a longer field.
                      ReadCase{"20270110X", none, none, day(2027, 1, 10)}, ReadCase{"2027011", none, none, none},
                      ReadCase{"2027 110", none, none, none}, ReadCase{"+2027110", none, none, none},
                      ReadCase{"2027-1-10", none, none, none}, ReadCase{"2027-01-1x", none, none, none},
                      ReadCase{"-027-01-10", none, none, none}, ReadCase{"", none, none, none}));

// Years are padded with zeros to four characters, and a minus sign counts as one of them: 99 is
// written 0099 and -1 is written -001. A longer year such as 12345 is not cut.
TEST(Dates, WrittenInEachFormWithoutLosingDigits) {
    const struct {
        Day d;
        const char* compact;
        const char* dotted;
        const char* iso;
    } cases[] = {{day(2027, 1, 10), "20270110", "2027.01.10", "2027-01-10"},
                 {day(1900, 12, 31), "19001231", "1900.12.31", "1900-12-31"},
                 {day(99, 3, 4), "00990304", "0099.03.04", "0099-03-04"},
                 // Outside four digits every digit and the sign stay.
                 {day(12345, 6, 7), "123450607", "12345.06.07", "12345-06-07"},
                 {day(-1, 1, 1), "-0010101", "-001.01.01", "-001-01-01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(compactDate(c.d).view(), c.compact);
        EXPECT_EQ(dottedDate(c.d).view(), c.dotted);
        EXPECT_EQ(isoDate(c.d).view(), c.iso);
        // Reading back must restore the day only for years 0 to 9999. Outside them the compact
        // text is no longer eight digits: "123450607" has nine, and "-0010101" has eight
        // characters but starts with a sign, so the reader must refuse both.
        EXPECT_EQ(parseCompactDate(compactDate(c.d)),
                  c.d >= day(0, 1, 1) && c.d <= day(9999, 12, 31) ? std::optional<Day>(c.d) : std::nullopt);
    }
}

} // namespace
} // namespace mocheng::base
