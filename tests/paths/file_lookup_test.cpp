/*
 * Checks where data files are looked for: which directories the XDG variables give, which one wins
 * when several hold a file, and what path comes out when none does. The variable cases only
 * compare computed paths, while the Tree cases work on real files in a scratch directory made
 * before and removed after each test. Two tests change state of the whole process, one the working
 * directory and the other the environment; both put it back before they judge their results.
 */
#include "paths/file_lookup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using mocheng::paths::dataDirectories;
using mocheng::paths::SearchPath;
using mocheng::paths::XdgVariables;

namespace {

struct DirsCase {
    const char* name;
    // Filled in the order data home, home, data dirs. An entry of {} stays at its default and ""
    // is an empty text; the cases expect the same directories for both.
    XdgVariables variables;
    std::vector<std::string> expected;
};

class DataDirectories : public ::testing::TestWithParam<DirsCase> {};

TEST_P(DataDirectories, FollowTheXdgRules) {
    std::vector<std::string> got;
    for (const auto& d : dataDirectories(GetParam().variables)) got.push_back(d.string());
    EXPECT_EQ(got, GetParam().expected);
}

const std::string kLocal = "/usr/local/share/mocheng";
const std::string kShare = "/usr/share/mocheng";

// In "rel::/opt/a:" the colons give rel, an empty entry, /opt/a and another empty one; only the
// absolute entry is left. The trailing slash of "/opt/a/" must not show up doubled in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirectories,
    ::testing::Values(
        DirsCase{"NothingSet", {}, {kLocal, kShare}},
        DirsCase{"HomeOnly", {{}, "/home/li", {}}, {"/home/li/.local/share/mocheng", kLocal, kShare}},
        DirsCase{"DataHomeWinsOverHome", {"/data/li", "/home/li", {}}, {"/data/li/mocheng", kLocal, kShare}},
        DirsCase{
            "EmptyDataHomeFallsBackToHome", {"", "/home/li", {}}, {"/home/li/.local/share/mocheng", kLocal, kShare}},
        DirsCase{
            "RelativeDataHomeIsIgnored", {"data", "/home/li", {}}, {"/home/li/.local/share/mocheng", kLocal, kShare}},
        DirsCase{"RelativeHomeGivesNoUserDirectory", {{}, "home", {}}, {kLocal, kShare}},
        DirsCase{
            "DataDirsInTheirOrderReplaceTheDefaults", {{}, {}, "/opt/b:/opt/a/"}, {"/opt/b/mocheng", "/opt/a/mocheng"}},
        DirsCase{"EmptyAndRelativeEntriesAreSkipped", {{}, {}, "rel::/opt/a:"}, {"/opt/a/mocheng"}},
        DirsCase{"EmptyDataDirsGivesTheDefaults", {{}, {}, ""}, {kLocal, kShare}}),
    [](const auto& info) { return std::string(info.param.name); });

// A scratch tree: bin/ (the executable's directory), home/, sys1/, sys2/, work/.
class Tree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("mocheng-lookup-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // The name of a parameterised test holds a slash, which puts root one level deeper;
        // create_directories also makes that missing parent.
        for (const char* d : {"bin", "home", "sys1", "sys2", "work"}) fs::create_directories(root / d);
        path.programDir = root / "bin";
        // The order here is the search order after programDir. work/ is left out, so a hit there
        // could only come from the working directory.
        path.dataDirs = {root / "home", root / "sys1", root / "sys2"};
    }
    void TearDown() override { fs::remove_all(root); }

    void put(const char* dir, const char* name = "kelu.dll") const {
        // An output stream makes no directories, so those of a nested dir such as "sys2/mocheng"
        // must exist first.
        fs::create_directories((root / dir / name).parent_path());
        std::ofstream(root / dir / name) << dir;
    }

    fs::path root;
    SearchPath path;
};

struct PlaceCase {
    const char* name;
    std::vector<const char*> holders; // the directories that hold kelu.dll
    const char* winner;               // nullptr: not found
};

// Tree is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class FirstHolder : public Tree, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(FirstHolder, IsFound) {
    for (const char* dir : GetParam().holders) put(dir);
    // Started from work/: a file there must not count.
    const fs::path old = fs::current_path();
    fs::current_path(root / "work");
    const auto found = path.find("kelu.dll");
    // Go back before judging: a failed ASSERT leaves the body at once, and TearDown removes work/,
    // where the process would still be standing.
    fs::current_path(old);
    if (!GetParam().winner) {
        // The streamed text is evaluated only when the check fails, that is, when found holds a
        // path.
        EXPECT_FALSE(found.has_value()) << found->string();
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, root / GetParam().winner / "kelu.dll");
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstHolder,
                         ::testing::Values(PlaceCase{"BesideTheExecutableFirst", {"bin", "home", "sys1"}, "bin"},
                                           PlaceCase{"UserBeforeSystem", {"home", "sys1", "sys2"}, "home"},
                                           PlaceCase{"SystemDirectoriesInOrder", {"sys2", "sys1"}, "sys1"},
                                           PlaceCase{"LastSystemDirectory", {"sys2"}, "sys2"},
                                           PlaceCase{"WorkingDirectoryIsNeverSearched", {"work"}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tree, ADirectoryOfTheSameNameIsNotAFile) {
    // Sits in the first directory searched, so the search has to pass over it and go on to sys2.
    fs::create_directories(root / "bin" / "theme2.ini");
    put("sys2", "theme2.ini");
    EXPECT_EQ(path.find("theme2.ini"), root / "sys2" / "theme2.ini");
}

TEST_F(Tree, CommandLineWinsThenTheSearchThenBesideTheExecutable) {
    put("sys1");
    // Given on the command line, even a file that does not exist is the one opened.
    EXPECT_EQ(path.fileOrDefault("/no/such/kelu.dll", "kelu.dll"), fs::path("/no/such/kelu.dll"));
    EXPECT_EQ(path.fileOrDefault("", "kelu.dll"), root / "sys1" / "kelu.dll");
    fs::remove(root / "sys1" / "kelu.dll");
    // The search now finds nothing, and the path beside the executable is returned although bin/
    // holds no such file.
    EXPECT_EQ(path.fileOrDefault("", "kelu.dll"), root / "bin" / "kelu.dll");
}

// The running program's search path reads the variables of its process.
TEST_F(Tree, ProgramSearchPathReadsTheEnvironment) {
    struct Variable {
        const char* name;
        // Empty when the variable was not set, which must be told apart from set to "" for the
        // restore below.
        std::optional<std::string> old;
    };
    std::vector<Variable> saved;
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", ((root / "sys1").string() + ":" + (root / "sys2").string()).c_str(), 1);
    // Has to be built while the test's values are in place; the expectations below rely on it
    // having read them by now.
    const SearchPath program = SearchPath::forProgram(root / "bin");
    for (const auto& v : saved) {
        if (v.old)
            ::setenv(v.name, v.old->c_str(), 1);
        else
            ::unsetenv(v.name);
    }

    const std::vector<fs::path> expected = {root / "bin", root / "home" / "mocheng", root / "sys1" / "mocheng",
                                            root / "sys2" / "mocheng"};
    EXPECT_EQ(program.directories(), expected);
    put("sys2/mocheng", "ggxs.htm");
    EXPECT_EQ(program.find("ggxs.htm"), root / "sys2" / "mocheng" / "ggxs.htm");
}

} // namespace
