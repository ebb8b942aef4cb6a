// mocheng-cli's contract for opening data: info, and the exit status of unusable files.
#include "cli/cli_app.h"
#include "data/record_layout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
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

TEST_F(CliInfo, ReportsVersionsAndCountsOfEveryTable) {
    std::array<int, 19> lengths{};
    lengths[2] = 2 * 46; // two stations
    lengths[9] = 34;     // one stop
    write("kelu.dll", header(lengths, 20261218) + std::string(2 * 46 + 34, ' '));
    ASSERT_EQ(run({"info", "--format", "json"}), 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["programVersion"], "331");
    EXPECT_EQ(j["dataVersion"], "20261218");
    ASSERT_EQ(j["counts"].size(), 19u);
    EXPECT_EQ(j["counts"]["Stations"], 2);
    EXPECT_EQ(j["counts"]["Stops"], 1);
    EXPECT_EQ(j["counts"]["KeyedFares"], 0);
}

TEST_F(CliInfo, UnusableDataFilesGiveOneLineReasonAndStatus3) {
    std::array<int, 19> lengths{};
    lengths[9] = 34 * 100;
    struct Case { const char* name; std::string bytes; };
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
    EXPECT_EQ(run({"info"}), 3); // no kelu.dll beside the program
    EXPECT_NE(err.str().find("kelu.dll"), std::string::npos);
}

TEST_F(CliInfo, UsageErrorsGiveStatus2) {
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"frobnicate"}), 2);
    EXPECT_EQ(run({"info", "--format", "xml"}), 2);
    EXPECT_EQ(run({"info", "--date"}), 2);
}

} // namespace
