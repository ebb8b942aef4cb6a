// The commands of mocheng-data: exit statuses and what they print.
#include "data/record_layout.h"
#include "data/seal.h"
#include "tools/data_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace mocheng::tools {
namespace {

namespace fs = std::filesystem;

// Runs the data tool's commands inside the test process and checks the returned status together
// with the text written to two captured streams. Each test works in a fresh directory, where a
// data file is usually built from the fixture sources first and then checked, damaged or dumped.
// The statuses expected are 0 for success, 1 for problems found or sources refused, 2 for wrong
// arguments and 3 for a data file that cannot be used. The last test goes through the shell to the
// real executable instead.
class DataTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // directory.
        dir =
            fs::temp_directory_path() / ("mocheng_data_tool_" + std::to_string(::getpid()) + "_" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A process id can come round again, so leftovers of an earlier run are removed before the
        // directory is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "kelu.dll").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both streams are emptied first, so a check after run() sees the output of the last command
    // only.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return runDataTool(args, out, err);
    }
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream closes on return, so the bytes are in the file before the next command opens it.
    void write(const std::string& path, const std::string& bytes) {
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o << bytes;
    }

    fs::path dir;
    std::string file;
    std::ostringstream out, err;
};

TEST_F(DataTool, BuildThenCheckIsClean) {
    ASSERT_EQ(run({"build", MOCHENG_FIXTURE_DIR, file}), 0) << err.str();
    EXPECT_EQ(run({"check", file}), 0) << out.str();
    EXPECT_NE(out.str().find("clean (data version 20261218)"), std::string::npos) << out.str();
}

TEST_F(DataTool, CheckPrintsTheProblemsOfADamagedFile) {
    ASSERT_EQ(run({"build", MOCHENG_FIXTURE_DIR, file}), 0) << err.str();
    std::string bytes = read(file);
    // Stops is table 9: skip the header and the tables before it, then damage the
    // stationIndex of its first record.
    std::size_t offset = data::kHeaderSize;
    // Each table has a four-byte header entry that starts with its length, low byte first. Only
    // the low two bytes are added, which holds while each of these nine tables is shorter than
    // 65536 bytes.
    for (int t = 0; t < 9; ++t)
        offset += static_cast<unsigned char>(bytes[4 * t]) | static_cast<unsigned char>(bytes[4 * t + 1]) << 8;
    // Four digits replace four digits, so no table moves and only the index itself is wrong.
    bytes.replace(offset, 4, "9998");
    write(file, bytes);
    EXPECT_EQ(run({"check", file}), 1);
    EXPECT_NE(out.str().find("Stops record 0: stationIndex 9998 is past the end of Stations (6 records)"),
              std::string::npos)
        << out.str();
    // The problems themselves go to the output stream; the error stream mentions them too.
    EXPECT_NE(err.str().find("problem"), std::string::npos);
}

// What the format allows is information: the file is still clean.
TEST_F(DataTool, CheckNotesWhatTheFormatAllowsAndCallsTheFileClean) {
    ASSERT_EQ(run({"build", MOCHENG_FIXTURE_DIR, file}), 0) << err.str();
    // As another builder would write it: no seal.
    std::string bytes(data::withoutSeal(read(file)));
    // Six records of 46 bytes make 276, whose low byte is 20. It becomes 23 without a carry, so
    // the length reads 279.
    bytes[4 * 2] = static_cast<char>(bytes[4 * 2] + 3); // Stations: 3 bytes past its last record
    write(file, bytes);
    EXPECT_EQ(run({"check", file}), 0) << out.str();
    EXPECT_NE(out.str().find("note: Stations: length 279 is not a multiple of the record size 46; the remaining 3 "
                             "bytes begin the next table"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("clean"), std::string::npos) << out.str();
}

TEST_F(DataTool, AFileThatCannotBeUsedGivesStatusThree) {
    EXPECT_EQ(run({"check", (dir / "missing.dll").string()}), 3);
    EXPECT_NE(err.str().find("not found"), std::string::npos);
    write(file, std::string(50, '\0'));
    EXPECT_EQ(run({"check", file}), 3);
    EXPECT_NE(err.str().find("shorter than its 80-byte header"), std::string::npos) << err.str();
    EXPECT_EQ(run({"dump", file, (dir / "out").string()}), 3);
    const fs::path fifo = dir / "fifo";
    // Opening a FIFO for reading normally waits for a writer. The tool has to refuse it by its
    // type, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(run({"check", fifo.string()}), 3);
    EXPECT_NE(err.str().find("the data file is a FIFO, not a regular file"), std::string::npos) << err.str();
    EXPECT_EQ(run({"dump", fifo.string(), (dir / "out").string()}), 3);
}

TEST_F(DataTool, RefusedSourcesLeaveNoFileBehind) {
    const fs::path source = dir / "src";
    fs::copy(MOCHENG_FIXTURE_DIR, source);
    write((source / "network.csv").string(), "key,value\ndataVersion,2026-13-01\n");
    EXPECT_EQ(run({"build", source.string(), file}), 1);
    EXPECT_NE(err.str().find("network.csv:2: dataVersion \"2026-13-01\" is not a date"), std::string::npos)
        << err.str();
    // The directory was fresh, so either file could only have come from the refused build.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".part"));
}

TEST_F(DataTool, DumpWritesSourcesThatBuildTheSameFile) {
    ASSERT_EQ(run({"build", MOCHENG_FIXTURE_DIR, file}), 0) << err.str();
    const std::string again = (dir / "again.dll").string();
    ASSERT_EQ(run({"dump", file, (dir / "dumped").string()}), 0) << err.str();
    ASSERT_EQ(run({"build", (dir / "dumped").string(), again}), 0) << err.str();
    // Comparing inside EXPECT_TRUE keeps two whole binary files out of a failure message.
    EXPECT_TRUE(read(file) == read(again));
}

TEST_F(DataTool, WrongArgumentsAreAUsageError) {
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"check"}), 2);
    EXPECT_EQ(run({"build", "a"}), 2);
    // The argument count suits a build or dump here, so it is the unknown command that is refused.
    EXPECT_EQ(run({"frobnicate", "a", "b"}), 2);
    EXPECT_NE(err.str().find("usage: mocheng-data"), std::string::npos);
}

// The installed program itself, once.
TEST_F(DataTool, TheProgramBuildsAndChecks) {
    // The paths are quoted for the shell, and && lets the check run only after a successful build,
    // so a failure of either becomes the final status.
    const std::string command = std::string("\"") + MOCHENG_DATA_TOOL + "\" build \"" + MOCHENG_FIXTURE_DIR + "\" \"" +
                                file + "\" >/dev/null && \"" + MOCHENG_DATA_TOOL + "\" check \"" + file +
                                "\" >/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status; WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace mocheng::tools
