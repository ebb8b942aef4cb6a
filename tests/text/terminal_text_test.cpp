// Control characters of data texts and typed words are shown escaped, never sent raw.
#include "text/gb2312.h"
#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <random>

namespace mocheng::text {
namespace {

// True when the text holds a C0, DEL or C1 character, or is not UTF-8.
bool holdsControlOrBadByte(std::string_view s) {
    // A multi-byte character is accepted only if its lead byte gives a length, its continuation
    // bytes all match, and it does not encode U+0080 to U+009F. The walk then jumps by the whole
    // length, so continuation bytes are never read as leads.
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F) return true;
        // Bytes 0x80 to 0xC1 give length 0: they are either continuation bytes out of place or
        // leads of overlong forms.
        const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (len == 0 || i + len > s.size()) return true;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return true;
        // C2 80 to C2 9F are the C1 characters in UTF-8; C2 A0, the no-break space, is the first
        // that passes.
        if (b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return true;
        i += len;
    }
    return false;
}

// The four-byte cases count up from 81 30 81 30, which is U+0080. For 81 30 83 37 the distance is
// 2 * 10 + 7 = 27, giving U+009B, while 81 30 84 32 is 32 further on, U+00A0, and is no longer a
// control.
TEST(TerminalText, DataTextsShowTheirControlsEscaped) {
    const struct {
        const char* name;
        // A std::string, because the nul case needs an explicit length; a plain literal would end
        // at the nul.
        std::string gb;
        const char* shownUtf8;
    } cases[] = {
        {"a plain name", gb("北京西"), "北京西"},
        {"an escape sequence", gb("北京") + "\x1b[2J", "北京\\x1b[2J"},
        {"bell, tab, line break, nul", std::string("a\a\t\nb\0", 6), "a\\x07\\x09\\x0ab\\x00"},
        {"delete", "K1\x7f", "K1\\x7f"},
        {"C1 as GB18030 four bytes",
         "\x81\x30\x81\x30"
         "x\x81\x30\x83\x37"
         "y\x81\x30\x84\x31",
         "\\u0080x\\u009by\\u009f"},
        {"the first four-byte character after C1", "\x81\x30\x84\x32", "\xC2\xA0"},
        {"a lead byte before a control", "\x81\x1b[1m", "\xEF\xBF\xBD\\x1b[1m"},
        {"a cut four-byte sequence", "\x81\x30\x1b",
         "\xEF\xBF\xBD"
         "0\\x1b"},
        // An unassigned four-byte sequence falls apart so that its last bytes begin a C1.
        {"C1 behind a bad sequence", "\xFA\x30\x81\x30\x84\x31",
         "\xEF\xBF\xBD"
         "0\\u009f"},
        {"backslash stays", "a\\x1b", "a\\x1b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toShownUtf8(c.gb), c.shownUtf8) << c.name;
        // Appended after what a buffer holds, on the plain path or the general one alike.
        std::string appended = "|";
        appendShownUtf8(appended, c.gb);
        EXPECT_EQ(appended, std::string("|") + c.shownUtf8) << c.name;
    }
}

TEST(TerminalText, ShownWidthCountsAsTheTwoByteCharactersTake) {
    for (const char* name : {"北京西", "G1 北京", "", "拉萨　", "－", "Ⅲ号"})
        EXPECT_EQ(shownWidth(toShownUtf8(gb(name))), displayWidth(gb(name))) << name;
    // K takes one column and the escape four, since the width is taken after escaping.
    EXPECT_EQ(shownWidth(toShownUtf8("K\x1b")), 5); // K\x1b
}

// Whatever bytes a damaged data file holds, what reaches the terminal holds no control.
TEST(TerminalText, NoControlSurvivesInRandomBytes) {
    // The fixed seed makes the engine repeat its sequence, but the distributions may map it
    // differently in another standard library.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 24);
    const unsigned char likely[] = {0x1b, 0x07, 0x7f, 0x81, 0x30, 0x84, 0x9b, 0xB1, 0x0a, 0x00};
    for (int n = 0; n < 20000; ++n) {
        std::string s(static_cast<std::size_t>(length(random)), '\0');
        // About half the bytes come from the likely list, so that escapes and four-byte sequences
        // turn up often. The 10 is the length of that list and must change with it.
        for (char& c : s) c = static_cast<char>(byte(random) < 128 ? likely[byte(random) % 10] : byte(random));
        const std::string shown = toShownUtf8(s);
        EXPECT_FALSE(holdsControlOrBadByte(shown)) << ::testing::PrintToString(s);
        std::string appended;
        appendShownUtf8(appended, s);
        EXPECT_EQ(appended, shown) << ::testing::PrintToString(s);
        // Most of these texts are not UTF-8, so this also covers the escaping of stray bytes.
        const std::string typed = escapeControlsUtf8(s);
        EXPECT_FALSE(holdsControlOrBadByte(typed)) << ::testing::PrintToString(s);
    }
}

TEST(TerminalText, TypedWordsAndSourceCellsAreEscapedAndCut) {
    const struct {
        const char* name;
        std::string utf8;
        const char* escaped;
    } cases[] = {
        {"plain", "北京西 K1", "北京西 K1"},
        {"escape sequence", "\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"C1 in UTF-8",
         "a\xC2\x9B"
         "31m",
         "a\\u009b31m"},
        {"no-break space stays",
         "a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"bytes that are not UTF-8", "a\xFF\xC2", "a\\xff\\xc2"},
    };
    // Stray bytes appear here as \xff, whereas toShownUtf8 puts U+FFFD in place of a bad lead
    // byte.
    for (const auto& c : cases) EXPECT_EQ(escapeControlsUtf8(c.utf8), c.escaped) << c.name;

    EXPECT_EQ(quotedPrefix("=1,\"x\""), "\"=1,\"x\"\"");
    // The limit counts characters, not bytes: three characters are nine bytes of UTF-8. The dots
    // stand outside the quotes.
    EXPECT_EQ(quotedPrefix("北京西站\x1b", 3), "\"北京西\"...");
    // Three characters fit a limit of 3, although the escaped form is longer.
    EXPECT_EQ(quotedPrefix("ab\x1b", 3), "\"ab\\x1b\"");
    // The default limit is 40 characters, plus two quotes and three dots.
    EXPECT_EQ(quotedPrefix(std::string(100000, 'x')).size(), 40u + 2 + 3);
    EXPECT_EQ(cutPrefix("K52"), "K52");
    EXPECT_EQ(cutPrefix("K\x1b" + std::string(100, 'x'), 3), "K\\x1bx...");
}

} // namespace
} // namespace mocheng::text
