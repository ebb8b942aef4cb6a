#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <thread>
#include <vector>

namespace mocheng::text {
namespace {

struct RoundTrip {
    const char* name;
    const char* utf8;
    const char* gb; // the bytes the data file holds
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

class Gb2312RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Gb2312RoundTrip, EncodesToTheDataFileBytesAndBack) {
    const auto encoded = fromUtf8(GetParam().utf8);
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(*encoded, GetParam().gb);
    EXPECT_EQ(toUtf8(*encoded), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Names, Gb2312RoundTrip,
                         ::testing::Values(RoundTrip{"Station", "北京西", "\xB1\xB1\xBE\xA9\xCE\xF7"},
                                           RoundTrip{"Ascii", "G1/K54", "G1/K54"},
                                           // The full-width blank that may end a station name, and the full-width dash
                                           // of a class the train does not carry.
                                           RoundTrip{"FullWidthBlank", "拉萨　", "\xC0\xAD\xC8\xF8\xA1\xA1"},
                                           RoundTrip{"FullWidthDash", "－", "\xA3\xAD"},
                                           // GBK-only: 鄌郚 is a real station whose characters are outside GB2312.
                                           RoundTrip{"GbkOnly", "鄌郚", "\xE0\x6F\xE0\x4E"},
                                           RoundTrip{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Gb2312Decode, BadBytesBecomeReplacementCharactersAndTheRestSurvives) {
    struct Case {
        const char* name;
        std::string gb;
        const char* utf8;
    };
    const Case cases[] = {
        {"lone lead byte at the end", "\xB1\xB1\xB1", "北\xEF\xBF\xBD"},
        {"byte that starts nothing",
         "A\xFF"
         "B",
         "A\xEF\xBF\xBD"
         "B"},
        {"lead byte before a blank", "\x81 B", "\xEF\xBF\xBD B"},
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf8(c.gb), c.utf8) << c.name;
}

TEST(Gb2312Encode, RefusesWhatHasNoTwoByteForm) {
    EXPECT_FALSE(fromUtf8("\xF0\x9F\x98\x80").has_value()); // an emoji
    EXPECT_FALSE(fromUtf8("\xF0\xA0\xAE\xB7"
                          "站")
                     .has_value());                 // 𠮷, CJK extension B
    EXPECT_FALSE(fromUtf8("\xE2\x82").has_value()); // cut UTF-8
    EXPECT_FALSE(fromUtf8("\xFF").has_value());     // not UTF-8 at all
}

// The converters are kept and reused: a conversion that stopped at a bad or cut sequence
// must leave nothing behind for the next one, in either direction.
TEST(Gb2312Reuse, AConversionThatFailedLeavesNoStateForTheNext) {
    const std::string gbBeijing = "\xB1\xB1\xBE\xA9";
    for (const char* bad : {"\xB1", "\xB1\xB1\xB1", "\x81\x30", "\x81\x30\x81", "\xFF"}) {
        toUtf8(bad);
        EXPECT_EQ(toUtf8(gbBeijing), "北京") << "after decoding " << ::testing::PrintToString(std::string(bad));
    }
    for (const char* bad : {"\xE2\x82", "\xF0\x9F\x98\x80", "\xFF", "\xE5"}) {
        fromUtf8(bad);
        EXPECT_EQ(fromUtf8("北京"), gbBeijing) << "after encoding " << ::testing::PrintToString(std::string(bad));
    }
}

// Every thread converts with a converter of its own; a shared one would mix their outputs.
TEST(Gb2312Reuse, ThreadsConvertAtTheSameTime) {
    const std::string names[] = {"北京西", "鄌郚", "拉萨　", "乌鲁木齐南", "G1/K54"};
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20000; ++i) {
                const std::string& name = names[(t + i) % 5];
                const auto encoded = fromUtf8(name);
                if (!encoded || toUtf8(*encoded) != name || toUtf8("\xB1\xB1\xFF") != "北\xEF\xBF\xBD") ++wrong[t];
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// The two-byte characters come from a table that iconv filled; it must give what iconv
// gives, for every code and inside texts where iconv takes over (four-byte sequences, bad
// bytes, a cut character). A fresh thread, so that its table is new: the first text meets
// every code for the first time, the second reads them from the table.
TEST(Gb2312DecodeTable, AgreesWithIconvOnEveryTwoByteCodeAndAroundWhatItLeavesToIconv) {
    std::vector<std::string> texts;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        std::string row;
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            row += static_cast<char>(lead);
            row += static_cast<char>(trail);
            row += 'a';
        }
        texts.push_back(row);
    }
    for (const char* mixed : {
             "\xB1\xB1\x81\x30\x81\x30\xBE\xA9", // four bytes (U+0080) between two characters
             "\x95\x32\x82\x36\xB1\xB1",         // four bytes outside the BMP first
             "\xB1\xB1\xFF\xBE\xA9",             // a bad byte, then the table again
             "\xB1\xB1\x80\xB1\x80\xBE\xA9",     // 0x80, which leads nothing
             "\xB1\xB1\xA2\x40\xBE\xA9x",        // a code with no character between two
             "G1\xB1\xB1\xBE",                   // a character cut at the end
             "\xB1\x30\xB1\xB1",                 // a lead byte before ASCII
         })
        texts.emplace_back(mixed);
    std::vector<std::string> byTable(texts.size()), appended(texts.size());
    std::thread([&] {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            byTable[i] = toUtf8(texts[i]);
            appended[i] = "x";
            appendUtf8(appended[i], texts[i]);
        }
    }).join();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string expected = detail::toUtf8ByIconv(texts[i]);
        EXPECT_EQ(byTable[i], expected) << ::testing::PrintToString(texts[i].substr(0, 12));
        EXPECT_EQ(appended[i], "x" + expected) << ::testing::PrintToString(texts[i].substr(0, 12));
    }
}

// The same text met again and again, and one long text (a whole export).
TEST(Gb2312DecodeTable, RepeatedAndLongTextsGiveWhatIconvGives) {
    const std::string name = "\xB1\xB1\xBE\xA9\xCE\xF7\x81\x30\x81\x30!\xFF";
    const std::string expected = detail::toUtf8ByIconv(name);
    int wrong = 0;
    std::thread([&] {
        for (int i = 0; i < 5000; ++i) wrong += toUtf8(name) != expected;
    }).join();
    EXPECT_EQ(wrong, 0);

    std::string longText;
    for (int i = 0; i < 1000; ++i) longText += name;
    std::string converted;
    std::thread([&] { converted = toUtf8(longText); }).join();
    EXPECT_EQ(converted, detail::toUtf8ByIconv(longText));
}

// The writers' fast path: either what appendUtf8 gives, or nullptr and the text is left
// to it; never a byte past the room it was promised.
std::optional<std::string> plainWritten(std::string_view gb) {
    static constexpr std::array<bool, 128> keep = [] {
        std::array<bool, 128> k{};
        for (std::size_t b = 0x20; b < 0x7F; ++b) k[b] = b != '"' && b != '\\';
        return k;
    }();
    const std::size_t room = 3 * gb.size() + 3;
    std::string buffer(room + 8, '#');
    const char* end = writePlainUtf8(buffer.data(), gb, keep);
    EXPECT_EQ(buffer.substr(room), "########") << "wrote past its room";
    if (!end) return std::nullopt;
    return buffer.substr(0, static_cast<std::size_t>(end - buffer.data()));
}

TEST(Gb2312PlainWrite, WritesPlainTextsAsAppendUtf8AndLeavesTheRestToIt) {
    const struct {
        const char* name;
        std::string gb;
        std::optional<std::string> utf8; // nullopt: left to appendUtf8
    } cases[] = {
        {"time", "06:35", "06:35"},
        {"station", "\xB1\xB1\xBE\xA9\xCE\xF7", "北京西"},
        {"full-width dash", "\xA3\xAD", "－"},
        {"full-width blank", "\xC0\xAD\xC8\xF8\xA1\xA1", "拉萨　"},
        {"GBK only", "\xE0\x6F\xE0\x4E", "鄌郚"},
        {"mixed", "G1 \xB1\xB1/K54", "G1 北/K54"},
        {"empty", "", ""},
        {"quote the caller does not keep", "\xB1\xB1\"", std::nullopt},
        {"backslash", "a\\b", std::nullopt},
        {"control", "\xB1\xB1\x1b[31m", std::nullopt},
        {"delete", "\x7f", std::nullopt},
        {"four bytes", "\x81\x30\x81\x30", std::nullopt},
        {"byte that leads nothing", "\xB1\xB1\x80", std::nullopt},
        {"bad byte", "\xFF\xB1\xB1", std::nullopt},
        {"cut at the end", "\xB1\xB1\xBE", std::nullopt},
        {"lead byte before ASCII", "\xB1\x30", std::nullopt},
    };
    for (const auto& c : cases) {
        // Twice: the first meets the codes, the second reads them from the table.
        for (int round = 0; round < 2; ++round) EXPECT_EQ(plainWritten(c.gb), c.utf8) << c.name << ", round " << round;
    }
}

TEST(Gb2312PlainWrite, EveryTwoByteCodeIsIconvsCharacterWithoutControlsOrLeftToIconv) {
    int written = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string gb{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::string> utf8 = plainWritten(gb);
            if (!utf8) continue;
            ++written;
            EXPECT_EQ(*utf8, detail::toUtf8ByIconv(gb)) << std::hex << lead << " " << trail;
            const auto b0 = static_cast<unsigned char>((*utf8)[0]), b1 = static_cast<unsigned char>((*utf8)[1]);
            EXPECT_TRUE(b0 >= 0xC2 && !(b0 == 0xC2 && b1 < 0xA0)) << std::hex << lead << " " << trail;
        }
    }
    EXPECT_GT(written, 20000); // not all left to iconv: GBK alone has 21,886 characters
}

TEST(Gb2312Width, ChineseCharactersTakeTwoColumns) {
    EXPECT_EQ(displayWidth(gb("北京西")), 6);
    EXPECT_EQ(displayWidth(gb("G1 北京")), 7);
    EXPECT_EQ(displayWidth(""), 0);
}

} // namespace
} // namespace mocheng::text
