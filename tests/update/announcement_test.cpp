/*
 * Checks how an announcement is read from INI text, compared with the installed versions, turned
 * into the upgrade question and used to find the updater's address. The comparison and offer
 * tables share one pair of own versions, so their rows vary only what is announced. The reading
 * test goes from text to struct; the comparison and offer tests build the struct directly and so
 * do not depend on parsing.
 */
#include "update/announcement.h"

#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <string>

namespace mocheng::update {
namespace {

// Program version first, then data version. Both are plain integers where larger means newer: 331
// is shown as 3.31 and 20261218 as 2026.12.18.
const OwnVersions kOwn{331, 20261218};

// Takes the two plain versions first and the two shown ones after them. The updater addresses keep
// their defaults.
Announcement announced(int rj, int sj, int rjShown, int sjShown) {
    Announcement a;
    a.programVersion = rj;
    a.dataVersion = sj;
    a.shownProgramVersion = rjShown;
    a.shownDataVersion = sjShown;
    return a;
}

// SJVersion_z fills the shown data version and must not stand in for the plain one, which stays
// missing. An address that is not given reads as empty text.
TEST(ReadAnnouncement, ReadsKeysAcrossSectionCaseAndCountsMissingAs100) {
    const Announcement a = readAnnouncement(IniFile::parse("[Version]\nRJVersion=332\nSJVersion_z=20270115\n"
                                                           "[url]\nrjurl=http://h/down/x.htm\n"));
    EXPECT_EQ(a.programVersion, 332);
    EXPECT_EQ(a.dataVersion, kMissingVersion);
    EXPECT_EQ(a.shownProgramVersion, kMissingVersion);
    EXPECT_EQ(a.shownDataVersion, 20270115);
    EXPECT_EQ(a.updaterUrl, "http://h/down/x.htm");
    EXPECT_EQ(a.updaterUrl2, "");
}

struct NewerCase {
    const char* name;
    Announcement announcement;
    bool newer;
};

class IsNewer : public ::testing::TestWithParam<NewerCase> {};

TEST_P(IsNewer, ComparesEachOfTheFourVersions) { EXPECT_EQ(isNewer(kOwn, GetParam().announcement), GetParam().newer); }

// One larger number is enough, even if the others are lower: in ShownDataNewer three values are
// 100 and only 20270115 exceeds 20261218. Equal versions and a default announcement are not newer.
INSTANTIATE_TEST_SUITE_P(Cases, IsNewer,
                         ::testing::Values(NewerCase{"AllEqual", announced(331, 20261218, 331, 20261218), false},
                                           NewerCase{"AllMissing", Announcement{}, false},
                                           NewerCase{"AllOlder", announced(330, 20261217, 330, 20261217), false},
                                           NewerCase{"ProgramNewer", announced(332, 20261218, 331, 20261218), true},
                                           NewerCase{"DataNewer", announced(331, 20261219, 331, 20261218), true},
                                           NewerCase{"ShownProgramNewer", announced(331, 20261218, 332, 20261218),
                                                     true},
                                           NewerCase{"ShownDataNewer", announced(100, 100, 100, 20270115), true}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kHead =
    "已有新版本,此数据版本自发布之日起执行，用户可即刻更新！数据版本只是一个标识，说明已经包含该日数据！\r\n\r\n";
constexpr const char* kAskOnline = ",是否现在升级！软件升级是通过下载一个rjxz.exe文件,运行该文件实现升级,"
                                   "有些杀毒软件会误认为是病毒,如果杀毒软件报警,请去网站下载!";
constexpr const char* kAskB = ",是否现在升级！因你使用的是“版本B”，是无法在线升级的，点击“是”去网站下载最新!";

struct OfferCase {
    const char* name;
    Announcement announcement;
    Edition edition;
    std::string expectedVersions; // UTF-8, between the head and the question
};

class OfferText : public ::testing::TestWithParam<OfferCase> {};

// The offer is converted to UTF-8 first, because the expected literals here are UTF-8. Only
// edition B gets the question that leads to the website.
TEST_P(OfferText, IsComposedExactly) {
    const OfferCase& c = GetParam();
    const std::string expected =
        std::string(kHead) + c.expectedVersions + (c.edition == Edition::B ? kAskB : kAskOnline);
    EXPECT_EQ(text::toUtf8(offerText(kOwn, c.announcement, c.edition)), expected);
}

// A version appears only if it is newer than the own one, so the 100 in ProgramOnlyEditionA adds
// nothing. 405 becomes 4.05 with its zero kept, and the program part precedes the data part with
// no separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfferText,
    ::testing::Values(OfferCase{"DataOnlyEditionB", announced(331, 20270115, 331, 20270115), Edition::B,
                                "最新数据版本:2027.01.15"},
                      OfferCase{"ProgramOnlyEditionA", announced(332, 100, 332, 100), Edition::A, "最新软件版本:3.32"},
                      OfferCase{"BothEditionC", announced(405, 20271201, 405, 20271201), Edition::C,
                                "最新软件版本:4.05最新数据版本:2027.12.01"},
                      // Only the shown versions are offered; a newer hidden one leaves the list empty.
                      OfferCase{"HiddenVersionsOnly", announced(340, 20280101, 331, 20261218), Edition::A, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdaterAddress, KeepsTheAnnouncedDirectory) {
    const struct {
        const char* announced;
        const char* expected;
    } cases[] = {
        {"http://h/down/setup/index.htm", "http://h/down/setup/rjxz.exe"},
        {"http://h:8081/down/", "http://h:8081/down/rjxz.exe"},
        {"http://h", "http://rjxz.exe"}, // no directory after the host: the text is cut as it is
        {"", "rjxz.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(updaterAddress(c.announced), c.expected) << c.announced;
}

} // namespace
} // namespace mocheng::update
