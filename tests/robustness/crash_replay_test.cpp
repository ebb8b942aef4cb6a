// Every input that once broke a fuzz target runs through that target again. A fixture is
// committed together with its fix; the test fails (a broken promise, or a sanitizer report
// in the sanitizer build) if the fault comes back.

#include "crash_fixtures.h"
#include "data/validate.h"
#include "targets/targets.h"

#include <gtest/gtest.h>

namespace mocheng::robustness {
namespace {

struct Fixture {
    std::string target;
    std::filesystem::path file;
    friend void PrintTo(const Fixture& f, std::ostream* os) { *os << f.target << ": " << f.file.string(); }
};

std::vector<Fixture> allFixtures() {
    std::vector<Fixture> out;
    for (const char* target : {"loader", "dump", "text", "ini", "damaged_file", "sources", "cli"})
        for (const auto& file : crashFixtures(target)) out.push_back({target, file});
    return out;
}

class CrashReplay : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override { failTestOnCheck(); }
};

TEST_P(CrashReplay, RunsCleanly) {
    const Fixture& f = GetParam();
    const std::string bytes = readBytes(f.file);
    if (f.target == "loader")
        fuzz::loaderTarget(bytes);
    else if (f.target == "dump")
        fuzz::dumpTarget(bytes);
    else if (f.target == "text")
        fuzz::textTarget(bytes);
    else if (f.target == "ini")
        fuzz::iniTarget(bytes);
    else if (f.target == "sources")
        fuzz::sourcesTarget(bytes);
    else if (f.target == "cli")
        fuzz::cliTarget(bytes, MOCHENG_SAMPLE_DATA);
    else {
        // A damaged image as the fuzzer made it, and the stations and trains it asked about.
        std::filesystem::path picks = f.file;
        picks.replace_extension(".picks");
        data::TimetableDb db;
        if (db.loadBytes(bytes)) return;
        fuzz::queryEveryKind(db, fuzz::parsePicks(readBytes(picks)));
        // And the check names the damage, so that the programs can refuse the file.
        EXPECT_FALSE(data::validateTables(db, 1).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CrashReplay, ::testing::ValuesIn(allFixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             return info.param.target + "_" + fixtureTestName(info.param.file);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CrashReplay);

} // namespace
} // namespace mocheng::robustness
