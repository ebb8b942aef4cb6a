#include "text/gb2312.h"

#include <gtest/gtest.h>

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
// bytes, a cut character). A fresh thread, so that its table is new and turned on at once.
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
        detail::useDecodeTable();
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

// Without the call, a thread turns the table on by itself after enough text, whether many
// short texts or one long one (a whole export).
TEST(Gb2312DecodeTable, ALongRunOfTextGivesWhatIconvGivesBeforeAndAfterTheTableIsOn) {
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

TEST(Gb2312Width, ChineseCharactersTakeTwoColumns) {
    EXPECT_EQ(displayWidth(gb("北京西")), 6);
    EXPECT_EQ(displayWidth(gb("G1 北京")), 7);
    EXPECT_EQ(displayWidth(""), 0);
}

} // namespace
} // namespace mocheng::text
