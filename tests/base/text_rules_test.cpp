// The shared character rules: ASCII digits and blanks only, never a byte of a GB2312
// character.

#include "base/text_rules.h"

#include <gtest/gtest.h>

namespace mocheng::base {
namespace {

using namespace std::string_view_literals;

TEST(TextRules, TrimmingTakesAsciiBlanksOnly) {
    const struct {
        std::string_view text, left, right, both;
    } cases[] = {
        {"  K1 \t", "K1 \t", "  K1", "K1"},
        {"\r\n\v\f", "", "", ""},
        {"", "", "", ""},
        // The full-width blank (A1A1) and the bytes of 北 are no blanks.
        {"\xA1\xA1\xB1\xB1 ", "\xA1\xA1\xB1\xB1 ", "\xA1\xA1\xB1\xB1", "\xA1\xA1\xB1\xB1"},
        {"\0K\0"sv.substr(0, 3), "\0K\0"sv.substr(0, 3), "\0K\0"sv.substr(0, 3), "\0K\0"sv.substr(0, 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimLeft(c.text), c.left);
        EXPECT_EQ(trimRight(c.text), c.right);
        EXPECT_EQ(trimmed(c.text), c.both);
    }
}

TEST(TextRules, DigitsAreAsciiDigits) {
    EXPECT_TRUE(isAllDigits("0123456789"));
    EXPECT_FALSE(isAllDigits(""));
    EXPECT_FALSE(isAllDigits("12 "));
    EXPECT_FALSE(isAllDigits("\xA3\xB1")); // full-width 1
    EXPECT_FALSE(isDigit('/'));
    EXPECT_FALSE(isDigit(':'));
    EXPECT_FALSE(isDigit('\xB0'));
    const std::pair<std::string_view, int> numbers[] = {{"000123", 123},    {"0", 0},     {"999999999", 999999999},
                                                        {"1234567890", -1}, {"", -1},     {" 12", -1},
                                                        {"12 ", -1},        {"1/2", -1},  {"\xA3\xB1", -1},
                                                        {"-1", -1},         {"12:", -1}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(digitsNumber(text), value) << text;
}

} // namespace
} // namespace mocheng::base
