// mocheng-cli's contract for opening data: info, and the exit status of unusable files.
#include "cli/cli_app.h"
#include "data/record.h"
#include "data/record_layout.h"
#include "data/seal.h"
#include "data/timetable_db.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

using mocheng::cli::CliEnvironment;
using mocheng::cli::runCli;

std::string header(const std::array<int, 19>& lengths, std::int32_t version) {
    std::string h;
    auto put = [&h](std::int32_t v) {
        for (int i = 0; i < 4; ++i) h += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    for (int v : lengths) put(v);
    put(version);
    return h;
}

class CliInfo : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("mocheng-cli-info-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    int run(std::vector<std::string> words) {
        out.str({});
        err.str({});
        CliEnvironment env;
        env.programDir = dir;
        return runCli(words, out, err, env);
    }
    std::ostringstream out, err;
};

std::string sampleImage() {
    std::ifstream in(MOCHENG_SAMPLE_DATA, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t lengthOf(const std::string& image, int table) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(image[4 * table + i]);
    return static_cast<std::int32_t>(v);
}

TEST_F(CliInfo, ReportsVersionsAndCountsOfEveryTable) {
    const std::string image = sampleImage();
    ASSERT_GT(image.size(), 80u);
    write("kelu.dll", image);
    ASSERT_EQ(run({"info", "--format", "json"}), 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["programVersion"], "331");
    EXPECT_EQ(j["dataVersion"], "20261218");
    ASSERT_EQ(j["counts"].size(), 19u);
    EXPECT_EQ(j["counts"]["Stations"], lengthOf(image, 2) / 46);
    EXPECT_EQ(j["counts"]["Stops"], lengthOf(image, 9) / 34);
    EXPECT_EQ(j["counts"]["InitialLetters"], 27);
}

// A sealed file is checked block by block as it is read: a command that reads the damaged
// record is refused with the one-line reason and prints nothing else; info, which reads
// only the header, answers; --check checks every block first.
TEST_F(CliInfo, DamagedIndexIsRefusedWithOneLineReason) {
    std::string image = sampleImage();
    ASSERT_GT(image.size(), 80u);
    // The trainIndex of the first Stops record points past the end of Trains.
    std::size_t stops = 80;
    for (int t = 0; t < 9; ++t)
        stops += static_cast<std::size_t>(lengthOf(image, t) / mocheng::data::kRecordSize[t]) *
                 mocheng::data::kRecordSize[t];
    image.replace(stops + mocheng::data::StopsLayout::trainIndex.offset, 5, "99998");
    const std::string path = write("damaged.dll", image);
    // The station whose stops begin with that record: its timetable reads it.
    mocheng::data::TimetableDb clean;
    ASSERT_FALSE(clean.loadBytes(sampleImage()));
    std::string station;
    for (int i = 0; i < clean.recordCount(mocheng::data::Table::Stations) && station.empty(); ++i) {
        const auto r = clean.readRecord(mocheng::data::Table::Stations, i);
        if (mocheng::data::numberField(r, mocheng::data::StationsLayout::firstStop) == 0)
            station = mocheng::text::toUtf8(mocheng::data::withoutFullWidthBlank(
                mocheng::data::trimRight(mocheng::data::field(r, mocheng::data::StationsLayout::stationName))));
    }
    ASSERT_FALSE(station.empty());
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"station", station}, {"station", station, "--format", "json"}, {"--check", "info"}}) {
        std::vector<std::string> w = words;
        w.insert(w.end(), {"--data", path});
        EXPECT_EQ(run(w), 3) << words[0] << " " << err.str();
        EXPECT_TRUE(out.str().empty()) << words[0] << out.str();
        const std::string e = err.str();
        // The table named is the one read in the damaged block (it holds more than Stops).
        EXPECT_EQ(e.rfind("mocheng-cli: the data file is damaged: table ", 0), 0u) << e;
        EXPECT_NE(e.find(" does not match its seal\n"), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    }
    EXPECT_EQ(run({"info", "--data", path}), 0) << err.str();
}

// Unsealed (another builder's file), broken links are not looked for at open: the file opens
// and the readers stay inside their tables. --check looks, and refuses it.
TEST_F(CliInfo, CheckRefusesBrokenLinksThatTheOpenDoesNotLookFor) {
    std::string image(mocheng::data::withoutSeal(sampleImage()));
    ASSERT_GT(image.size(), 80u);
    std::size_t stops = 80;
    for (int t = 0; t < 9; ++t)
        stops += static_cast<std::size_t>(lengthOf(image, t) / mocheng::data::kRecordSize[t]) *
                 mocheng::data::kRecordSize[t];
    image.replace(stops + mocheng::data::StopsLayout::trainIndex.offset, 5, "99998");
    const std::string path = write("unsealed.dll", image);
    EXPECT_EQ(run({"info", "--data", path}), 0) << err.str();
    EXPECT_EQ(run({"--check", "info", "--data", path}), 3);
    EXPECT_TRUE(out.str().empty());
    // The first problem found: the route entry that now names a stop of no train of its own.
    EXPECT_EQ(err.str().rfind("mocheng-cli: the data file is damaged: TrainRoutes record ", 0), 0u) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    EXPECT_EQ(run({"info", "--data", write("clean.dll", sampleImage()), "--check"}), 0) << err.str();
}

TEST_F(CliInfo, UnusableDataFilesGiveOneLineReasonAndStatus3) {
    std::array<int, 19> lengths{};
    lengths[9] = 34 * 100;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short-header", std::string(40, '\0')},
        {"truncated", header(lengths, 20261218) + std::string(34 * 10, ' ')},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.bytes);
        EXPECT_EQ(run({"info", "--data", path}), 3) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
        const std::string e = err.str();
        EXPECT_FALSE(e.empty()) << c.name;
        EXPECT_EQ(e.find('\n'), e.size() - 1) << c.name << ": " << e;
    }
    // Not a regular file: refused at once, a FIFO without waiting for a writer.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::string& path : {(dir / "fifo").string(), dir.string(), std::string("/dev/null")}) {
        EXPECT_EQ(run({"info", "--data", path}), 3) << path;
        const std::string e = err.str();
        EXPECT_NE(e.find("not a regular file"), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), e.size() - 1) << e;
    }
    EXPECT_EQ(run({"info"}), 3); // no kelu.dll beside the program
    EXPECT_NE(err.str().find("kelu.dll"), std::string::npos);
}

// Without --data: beside the program, then the data directories in order; a missing file
// names every place it was looked for.
TEST_F(CliInfo, FindsTheDataFileOnTheSearchPath) {
    CliEnvironment env;
    env.programDir = dir / "bin";
    env.dataDirs = {dir / "home", dir / "share"};
    for (const char* d : {"bin", "home", "share"}) std::filesystem::create_directories(dir / d);
    const auto runInfo = [&] {
        out.str({});
        err.str({});
        return runCli({"info"}, out, err, env);
    };
    EXPECT_EQ(runInfo(), 3);
    EXPECT_EQ(err.str(), "mocheng-cli: data file kelu.dll not found in " + (dir / "bin").string() + ", " +
                             (dir / "home").string() + ", " + (dir / "share").string() + "\n");

    std::string image = sampleImage();
    std::ofstream(dir / "share" / "kelu.dll", std::ios::binary) << image;
    EXPECT_EQ(runInfo(), 0) << err.str();
    EXPECT_NE(out.str().find("data version     20261218"), std::string::npos);
    // An earlier directory's file wins: the same network with another data version (written
    // without the seal, which the new version would break).
    image = std::string(mocheng::data::withoutSeal(image));
    const std::uint32_t version = 20270101;
    for (int i = 0; i < 4; ++i) image[76 + i] = static_cast<char>(version >> (8 * i) & 0xff);
    std::ofstream(dir / "home" / "kelu.dll", std::ios::binary) << image;
    EXPECT_EQ(runInfo(), 0) << err.str();
    EXPECT_NE(out.str().find("data version     20270101"), std::string::npos) << out.str();
}

TEST_F(CliInfo, UsageErrorsGiveStatus2) {
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"frobnicate"}), 2);
    EXPECT_EQ(run({"info", "--format", "xml"}), 2);
    EXPECT_EQ(run({"info", "--date"}), 2);
}

} // namespace
