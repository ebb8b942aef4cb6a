#include "fare/fare_text.h"

#include "text/gb2312.h"

#include <gtest/gtest.h>

namespace mocheng::fare {
namespace {

TEST(ShownFare, WholeNumbersWithoutDecimalsOthersWithOne) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {35, "35"},
        {35.5, "35.5"},
        {48, "48"},
        {0.5, "0.5"},
        {12.3 + 0.5, "12.8"},  // 0.1-steps leave binary noise
        {0.1 + 0.2 + 0.7, "1"},
        {123.4 - 0.4, "123"},
        {19.5, "19.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownFare(c.value), c.text) << c.value;
}

TEST(FareTexts, WholeAndOneDecimalWriting) {
    EXPECT_EQ(wholeText(47.9), "47");
    EXPECT_EQ(wholeText(0.7 + 0.1 + 0.2), "1");
    EXPECT_EQ(oneDecimalText(98), "98.0");
    EXPECT_EQ(oneDecimalText(125 / 10.0), "12.5");
}

TEST(FareTexts, ReadingWithAndWithoutFraction) {
    EXPECT_EQ(fareAmount("12.5"), 12.5);
    EXPECT_EQ(fareWhole("12.5"), 12);
    EXPECT_EQ(fareAmount(""), 0);
    EXPECT_EQ(fareWhole(""), 0);
    EXPECT_EQ(fareAmount(" 7"), 7);
    EXPECT_EQ(fareAmount(noFareText()), 0);
}

TEST(FareTexts, RoundingAddsHalfAndDropsFraction) {
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(roundHalfUp(2.49), 2);
    EXPECT_EQ(roundHalfUp(10 * 1.15), 12); // 11.5 in decimal, 11.4999... in binary
    EXPECT_EQ(ceilWhole(2.0), 2);
    EXPECT_EQ(ceilWhole(2.01), 3);
    EXPECT_EQ(dropFraction(-1.5), -1);
}

TEST(FareTexts, NoFareIsTheFullWidthDash) { EXPECT_EQ(noFareText(), text::gb("－")); }

} // namespace
} // namespace mocheng::fare
