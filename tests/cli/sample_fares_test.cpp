// The bundled sample shows the fares a traveller knows for its best-known trains: the
// high-speed trains' station fares and the 50 per cent uplift of new air-conditioned stock.
#include "cli/cli_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace {

using mocheng::cli::CliEnvironment;
using mocheng::cli::runCli;

struct SampleFareCase {
    const char* name;
    std::vector<std::string> command;
    const char* train;
    const char* hardSeat;
    const char* secondClass;
    const char* firstClass;
    const char* hardSleeper;
    const char* softSleeper;
};

void PrintTo(const SampleFareCase& c, std::ostream* os) { *os << c.name; }

class SampleFares : public ::testing::TestWithParam<SampleFareCase> {};

TEST_P(SampleFares, ShowsThePublishedLevel) {
    const SampleFareCase& c = GetParam();
    std::vector<std::string> words = c.command;
    words.insert(words.end(), {"--format", "json", "--date", "2026-12-22"}); // a Tuesday
    std::ostringstream out, err;
    CliEnvironment env;
    env.programDir = std::filesystem::path(MOCHENG_SAMPLE_DATA).parent_path();
    ASSERT_EQ(runCli(words, out, err, env), 0) << err.str();
    const auto j = nlohmann::json::parse(out.str());
    const nlohmann::json* row = nullptr;
    for (const auto& r : j["rows"])
        if (r["fullTrainNumber"] == c.train) row = &r;
    ASSERT_NE(row, nullptr) << c.train << " not listed";
    EXPECT_EQ((*row)["fareHardSeat"], c.hardSeat);
    EXPECT_EQ((*row)["fareSecondClass"], c.secondClass);
    EXPECT_EQ((*row)["fareFirstClass"], c.firstClass);
    EXPECT_EQ((*row)["fareHardSleeper"], c.hardSleeper);
    EXPECT_EQ((*row)["fareSoftSleeper"], c.softSleeper);
}

const std::vector<std::string> kBeijingShanghai{"query", "北京南", "上海虹桥", "--exact"};
const std::vector<std::string> kShanghaiHangzhou{"query", "上海虹桥", "杭州东", "--exact"};

INSTANTIATE_TEST_SUITE_P(
    Trains, SampleFares,
    ::testing::Values(SampleFareCase{"G1StationFares", kBeijingShanghai, "G1", "－", "553", "933", "－", "－"},
                      // A train without listed fares of its own for other pairs, listed for this one.
                      SampleFareCase{"G101StationFares", kBeijingShanghai, "G101", "－", "553", "933", "－", "－"},
                      // The dated rules' base fares (key 1) on a weekday.
                      SampleFareCase{"G7FareRules", kBeijingShanghai, "G7", "－", "553", "933", "－", "－"},
                      SampleFareCase{"G7501StationFares", kShanghaiHangzhou, "G7501", "－", "73", "117", "－", "－"},
                      SampleFareCase{"T109NewAirConditioned",
                                     {"train", "T109"},
                                     "T109",
                                     "177.5",
                                     "－",
                                     "－",
                                     "304.5/315.5/325.5",
                                     "476.5/497.5"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
