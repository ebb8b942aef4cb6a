#include "fare/fare_text.h"

#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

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
        {12.3 + 0.5, "12.8"}, // 0.1-steps leave binary noise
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

// The hand-written fast path must write exactly what printf writes, including values at
// or next to a half tenth (exact quarters round to even there), negatives, negative zero
// and amounts past the fast range.
TEST(FareTexts, OneDecimalWritesAsPrintf) {
    auto printfText = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%0.1f", v);
        return std::string(buffer);
    };
    std::vector<double> values = {0,          -0.0,       0.04,      -0.04,      0.05,       0.25,       0.75,  1.25,
                                  2.25,       12.25,      -12.25,    0.35,       1.45,       2.675,      9.95,  99.95,
                                  0.15 + 0.1, 12.3 + 0.5, 123456.78, 9999999.95, 1e7 + 0.05, 3e9 + 0.25, -7.65, 1e-300};
    std::mt19937_64 random(9);
    for (int i = 0; i < 20000; ++i) {
        const long long tenths = static_cast<long long>(random() % 200000) - 20000;
        // Sums of tenths, halves and quarters as the fare steps make them, and noise.
        values.push_back(tenths / 10.0 + (random() % 4) * 0.25 + (random() % 3) * 0.1);
        values.push_back(std::ldexp(static_cast<double>(random() % (1ull << 40)), -static_cast<int>(random() % 40)));
    }
    for (const double v : values) EXPECT_EQ(oneDecimalText(v), printfText(v)) << v;
}

// The quick reading of plain texts must give the double that from_chars gives.
TEST(FareTexts, ReadingPlainTextsAsFromChars) {
    std::vector<std::string> texts = {"0",    "0.0", "7",  "12.5", "0.1", "0.3",   "999999999999.9", "99999999999999",
                                      "1.25", "12.", ".5", "-3.5", "3e2", "12.5x", "00012.7",        "5.0"};
    std::mt19937_64 random(4);
    for (int i = 0; i < 20000; ++i) {
        std::string t = std::to_string(random() % 100000000);
        if (i % 2 == 0) t += "." + std::to_string(random() % 10);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        double expected = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), expected);
        if (r.ec != std::errc{}) expected = 0;
        EXPECT_EQ(fareAmount(t), expected) << t;
    }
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
