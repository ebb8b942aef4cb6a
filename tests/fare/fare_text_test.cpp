/*
 * Checks the path of an amount from the tariff's yuan values to the text of a row. Doubles are
 * first turned into whole tenths, the tenths are wrapped as a fare in one of several forms, and
 * the form decides the text. The printf family serves as an independent reference for the digits,
 * and a complete fare set shows how columns and single berths are put together.
 */
#include "fare/fare_text.h"
#include "fare_fixture.h"

#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace mocheng::fare::testing {
namespace {

// The case -5 matters because its whole part is 0, which has no sign of its own: the minus must be
// written separately.
TEST(ShownFare, WholeNumbersWithoutDecimalsOthersWithOne) {
    struct Case {
        Tenths tenths;
        const char* text;
    };
    const Case cases[] = {
        {350, "35"}, {355, "35.5"}, {480, "48"}, {5, "0.5"}, {195, "19.5"}, {0, "0"}, {-5, "-0.5"}, {-30, "-3"},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(shownFare(c.tenths)), c.text) << c.tenths;
}

TEST(FareTexts, TenthsOfTheTariffsYuanAmounts) {
    // Sums of tenths held in doubles leave binary noise; the nearest tenth is meant.
    EXPECT_EQ(tenthsOf(12.3 + 0.5), 128);
    EXPECT_EQ(tenthsOf(0.1 + 0.2 + 0.7), 10);
    EXPECT_EQ(tenthsOf(123.4 - 0.4), 1230);
    EXPECT_EQ(tenthsOf(-1.5), -15);
    // Converting a NaN or an oversized double to an integer is undefined in C++, so both need a
    // defined result before the conversion.
    EXPECT_EQ(tenthsOf(std::nan("")), 0);
    EXPECT_EQ(tenthsOf(1e300), 10'000'000'000'000'000) << "damaged data stays within a quadrillion yuan";
    // Whole yuan drop the fraction toward zero.
    EXPECT_EQ(wholeTenths(479), 470);
    // Dropping toward zero gives -10; rounding down would give -20.
    EXPECT_EQ(wholeTenths(-15), -10);
}

TEST(FareTexts, EachFormItsText) {
    // A default fare is empty text, which differs from the dash of noFare().
    EXPECT_EQ(textOf(Fare{}), "") << "unpriced";
    EXPECT_EQ(textOf(noFare()), text::gb("－"));
    EXPECT_EQ(textOf(oneDecimalFare(980)), "98.0");
    EXPECT_EQ(textOf(oneDecimalFare(125)), "12.5");
    EXPECT_EQ(textOf(oneDecimalFare(-30)), "-3.0");
}

// The amounts are written as "%d" and "%0.1f" of the yuan amount would write them.
TEST(FareTexts, WrittenAsPrintf) {
    auto printfText = [](const char* format, double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, v);
        return std::string(buffer);
    };
    std::vector<Tenths> values = {0, 1, 9, 10, 11, 99, 100, 105, -1, -9, -10, -105, 99999999, 100000005, 1234567890123};
    std::mt19937_64 random(9);
    // Gives -200000 to 1799999 tenths. The cast comes before the subtraction because the
    // generator's unsigned result would wrap around below zero.
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<Tenths>(random() % 2000000) - 200000);
    for (const Tenths t : values) {
        const double yuan = static_cast<double>(t) / 10;
        EXPECT_EQ(textOf(oneDecimalFare(t)), printfText("%0.1f", yuan)) << t;
        // Whole amounts go through integer division, which is exact when the tenths divide by 10,
        // for negative ones too.
        EXPECT_EQ(textOf(shownFare(t)), t % 10 == 0 ? std::to_string(t / 10) : printfText("%0.1f", yuan)) << t;
    }
}

// The eleven fields of a set; the sleeper columns join their berths only when shown.
TEST(FareTexts, FieldsOfASet) {
    FareSet set;
    set.hardSeat = shownFare(480);
    set.softSeat = noFare();
    set.hardBerths = {shownFare(880), shownFare(905), shownFare(930)};
    set.softBerths = {oneDecimalFare(100), oneDecimalFare(100)};
    // Only the hard sleeper is switched on. The soft column therefore shows the dash although both
    // its berths are priced.
    set.hardSleeper = true;
    std::string scratch;
    const auto text = [&](FareField f) { return std::string(fareText(set, f, scratch)); };
    EXPECT_EQ(text(FareField::HardSeat), "48");
    EXPECT_EQ(text(FareField::SoftSeat), text::gb("－"));
    // First class was never set, so it is empty and not the dash that soft seat received.
    EXPECT_EQ(text(FareField::FirstClass), "");
    EXPECT_EQ(text(FareField::HardSleeper), "88/90.5/93");
    EXPECT_EQ(text(FareField::HardSleeperMiddle), "90.5");
    EXPECT_EQ(text(FareField::SoftSleeper), text::gb("－"));
    EXPECT_EQ(text(FareField::SoftSleeperLower), "10.0") << "a berth of a sleeper not shown keeps its amount";
}

TEST(FareTexts, RoundingAddsHalfAndDropsFraction) {
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(roundHalfUp(2.49), 2);
    EXPECT_EQ(roundHalfUp(10 * 1.15), 12); // 11.5 in decimal, 11.4999... in binary
    // An amount that is already whole must not move up.
    EXPECT_EQ(ceilWhole(2.0), 2);
    EXPECT_EQ(ceilWhole(2.01), 3);
}

TEST(FareTexts, NoFareIsTheFullWidthDash) { EXPECT_EQ(noFareText(), text::gb("－")); }

} // namespace
} // namespace mocheng::fare::testing
