/*
 * Checks how the edition follows from marker files in a directory, and what then depends on it:
 * the announcement's file name, the upgrade code and the directory argument handed to the updater.
 */
#include "update/edition.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mocheng::update {
namespace {

struct EditionCase {
    const char* name;
    std::vector<const char*> markers;
    Edition expected;
};

class FindEdition : public ::testing::TestWithParam<EditionCase> {};

TEST_P(FindEdition, FromMarkerFiles) {
    const test::TempDir dir;
    // The markers are empty files, so only their names can decide. Each temporary stream closes
    // its file before the search starts.
    for (const char* m : GetParam().markers) std::ofstream(dir.path() / m) << "";
    EXPECT_EQ(findEdition(dir.path()), GetParam().expected);
}

// Without a marker the edition is B, and a.txt wins over c.txt. The name must match in full, so
// a.txt.bak does not count.
INSTANTIATE_TEST_SUITE_P(Cases, FindEdition,
                         ::testing::Values(EditionCase{"None", {}, Edition::B}, EditionCase{"A", {"a.txt"}, Edition::A},
                                           EditionCase{"C", {"c.txt"}, Edition::C},
                                           EditionCase{"BothMeansA", {"c.txt", "a.txt"}, Edition::A},
                                           EditionCase{"OtherNamesIgnored", {"b.txt", "a.txt.bak"}, Edition::B}),
                         [](const auto& info) { return std::string(info.param.name); });

// B and C share one announcement file but differ in their code: C gives 3, while B gives 0, not 2.
TEST(EditionCodes, FileNamesAndUpgradeCodes) {
    EXPECT_EQ(announcementFileName(Edition::A), "version_az.exe");
    EXPECT_EQ(announcementFileName(Edition::B), "version_cz.exe");
    EXPECT_EQ(announcementFileName(Edition::C), "version_cz.exe");
    EXPECT_EQ(upgradeEditionCode(Edition::A), 1);
    EXPECT_EQ(upgradeEditionCode(Edition::C), 3);
    EXPECT_EQ(upgradeEditionCode(Edition::B), 0);
}

// The command line is passed on only for edition C and only when it is unquoted. A quoted one
// gives the working directory, as edition A does in both forms.
TEST(UpdaterDirectoryArgument, ByEditionAndCommandLine) {
    const struct {
        Edition edition;
        const char* commandLine;
        const char* expected;
    } cases[] = {
        {Edition::A, "/opt/mocheng/mocheng", "/home/u/work"},
        {Edition::A, "\"/opt/mo cheng/mocheng\"", "/home/u/work"},
        {Edition::C, "\"/opt/mo cheng/mocheng\"", "/home/u/work"},
        {Edition::C, "/opt/mocheng/mocheng", "/opt/mocheng/mocheng"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updaterDirectoryArgument(c.edition, "/home/u/work", c.commandLine), c.expected) << c.commandLine;
}

} // namespace
} // namespace mocheng::update
