/*
 * Pins down the lookup rules of the INI parser: a text is parsed once, then values are found by
 * section and key. The table gives the value or its absence for each input, and the last test
 * covers conversion to integers and the use of defaults.
 */
#include "update/ini_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mocheng::update {
namespace {

struct LookupCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    // No value means the key must not be found; an empty string means it is found with nothing
    // after the equals sign.
    std::optional<std::string> expected;
};

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FindsValueAsProfileFunctionsDo) {
    const LookupCase& c = GetParam();
    const IniFile ini = IniFile::parse(c.text);
    const auto v = ini.value(c.section, c.key);
    // Ends the test when only one side has a value, so the comparison below does not dereference
    // an empty optional.
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (v) {
        EXPECT_EQ(std::string(*v), *c.expected);
    }
}

// Sections whose names differ only in case act as one, and the first match wins: k=1 under [a]
// beats k=2 under [A]. Case is ignored for ASCII letters only. The bytes E6 and C6 differ by 0x20,
// just as a and A do, yet as parts of other characters they must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(
        LookupCase{"SectionCaseIgnored", "[Version]\nSJVersion=20270115\n", "version", "SJVersion", "20270115"},
        LookupCase{"KeyCaseIgnored", "[URL]\nrjurl=http://a/\n", "URL", "RJURL", "http://a/"},
        LookupCase{"SectionsOfDifferentCaseMerge", "[version]\nRJVersion=332\n[URL]\nRJURL=x\n[Version]\nSJVersion=5\n",
                   "VERSION", "SJVersion", "5"},
        LookupCase{"FirstOccurrenceWins", "[a]\nk=1\n[A]\nk=2\n", "a", "k", "1"},
        LookupCase{"BlanksAroundNamesAndValues", "  [ URL ]  \r\n  RJURL  =  http://h/d/  \r\n", "url", "rjurl",
                   "http://h/d/"},
        LookupCase{"QuotesDropped", "[URL]\nRJURL=\"http://h/ x/\"\n", "URL", "RJURL", "http://h/ x/"},
        LookupCase{"CommentIgnored", "[URL]\n;RJURL=old\nRJURL=new\n", "URL", "RJURL", "new"},
        LookupCase{"EqualsInValueKept", "[URL]\nRJURL=http://h/a?b=c\n", "URL", "RJURL", "http://h/a?b=c"},
        LookupCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[version]\nRJVersion=400\n", "version", "RJVersion", "400"},
        LookupCase{"EmptyValuePresent", "[URL]\nRJURL=\n", "URL", "RJURL", ""},
        LookupCase{"KeyBeforeAnySectionIgnored", "RJURL=x\n[URL]\n", "URL", "RJURL", std::nullopt},
        LookupCase{"LineWithoutEqualsIgnored", "[URL]\nRJURL\n", "URL", "RJURL", std::nullopt},
        LookupCase{"OtherSectionNotSearched", "[version]\nRJURL=x\n", "URL", "RJURL", std::nullopt},
        LookupCase{"NonAsciiNamesCompareExactly", "[\xB0\xE6]\nk=1\n", "\xB0\xC6", "k", std::nullopt},
        LookupCase{"UnclosedHeaderStillASection", "[URL\nRJURL=y\n", "URL", "RJURL", "y"}),
    [](const auto& info) { return std::string(info.param.name); });

// The default is for absent keys only; a key that is present but has no usable number gives 0.
TEST(IniInteger, MissingKeyGivesDefaultAndPresentKeyConvertsLeniently) {
    // Conversion skips leading blanks and stops at the first character that is no digit, so
    // 20270115x gives 20270115. A negative number becomes 0, and 99999999999 is held at
    // 2147483647, the largest 32-bit int.
    const IniFile ini = IniFile::parse("[v]\nempty=\nword=abc\nnum=20270115x\nblank= 42\nneg=-5\nhuge=99999999999\n");
    EXPECT_EQ(ini.integer("v", "absent", 100), 100);
    EXPECT_EQ(ini.integer("v", "empty", 100), 0);
    EXPECT_EQ(ini.integer("v", "word", 100), 0);
    EXPECT_EQ(ini.integer("v", "num", 100), 20270115);
    EXPECT_EQ(ini.integer("v", "blank", 100), 42);
    EXPECT_EQ(ini.integer("v", "neg", 100), 0);
    EXPECT_EQ(ini.integer("v", "huge", 100), 2147483647);
    // Reads the same as an empty value; only value() tells the two apart.
    EXPECT_EQ(ini.text("v", "absent"), "");
}

} // namespace
} // namespace mocheng::update
