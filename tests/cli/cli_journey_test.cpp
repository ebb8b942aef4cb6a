// mocheng-cli journey on the bundled sample: the JSON of the contract, legs and changes that
// fit together, each leg priced as the query lists that train between those stations,
// and the refusals of bad words.
#include "cli/cli_app.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

using mocheng::cli::CliEnvironment;
using mocheng::cli::runCli;
using nlohmann::json;

// The outcome of one run, with both streams kept apart so that a test can demand an empty out
// together with a reason in err.
struct CliRun {
    int status;
    std::string out, err;
};

// Calls runCli within the test process, with fresh streams and a fresh environment each time, so
// no run sees what an earlier one printed.
CliRun cli(std::vector<std::string> words) {
    std::ostringstream out, err;
    CliEnvironment env;
    // The sample's own directory stands in for the program's, which is why no command here needs
    // --data.
    env.programDir = std::filesystem::path(MOCHENG_SAMPLE_DATA).parent_path();
    const int status = runCli(words, out, err, env);
    return {status, out.str(), err.str()};
}

// Gathers the member names of an object. Compared as a set, a missing member and an additional one
// both fail, whatever their order.
std::set<std::string> keys(const json& o) {
    std::set<std::string> k;
    for (auto it = o.begin(); it != o.end(); ++it) k.insert(it.key());
    return k;
}

// "YYYY-MM-DD HH:MM" as minutes since 2026-12-01 (all sample journeys lie in December).
int minutesOf(const std::string& t) {
    // Only day, hour and minute are read: "2026-12-20 23:30" gives 19 * 1440 + 23 * 60 + 30 =
    // 28770. A January time would sort before December, so the dates asked for must stay clear of
    // the month's end.
    return (std::stoi(t.substr(8, 2)) - 1) * 1440 + std::stoi(t.substr(11, 2)) * 60 + std::stoi(t.substr(14, 2));
}

// These names must occur both in a leg's "fares" and in a row of the query. The sleeper fares are
// compared but do not enter the fare total.
const char* const kFareNames[] = {"fareHardSeat",          "fareSoftSeat",         "fareFirstClass",
                                  "fareSecondClass",       "fareHardSleeper",      "fareHardSleeperUpper",
                                  "fareHardSleeperMiddle", "fareHardSleeperLower", "fareSoftSleeper",
                                  "fareSoftSleeperUpper",  "fareSoftSleeperLower"};

struct Trip {
    std::vector<std::string> words;
};

class CliJourney : public ::testing::TestWithParam<Trip> {};

TEST_P(CliJourney, JourneysFitTogetherAndArePricedAsTheQueryListsTheirLegs) {
    std::vector<std::string> words = GetParam().words;
    // The fixed date keeps the result independent of the day the test runs and within the month
    // minutesOf can handle.
    words.insert(words.end(), {"--format", "json", "--date", "2026-12-20"});
    const CliRun r = cli(words);
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(keys(j),
              (std::set<std::string>{"command", "queryMode", "date", "dataVersion", "messages", "count", "journeys"}));
    // Without a journey the loop below would check nothing and the test would pass.
    ASSERT_GT(j["count"].get<int>(), 0);
    ASSERT_EQ(j["count"], j["journeys"].size());

    // Lower than any real key, since minutesOf never falls below 0 for a December time, so the
    // first journey passes the order check.
    std::tuple<int, int, int> previous{-1, -1, -1};
    for (const json& jo : j["journeys"]) {
        EXPECT_EQ(keys(jo), (std::set<std::string>{"departure", "arrival", "minutes", "transfers", "fareTotal", "legs",
                                                   "changes"}));
        const json& legs = jo["legs"];
        const json& changes = jo["changes"];
        const int transfers = jo["transfers"];
        // One change lies between two neighbouring legs: 2 transfers mean 3 legs and 2 changes.
        // These stop the test on a mismatch because the code below indexes both arrays by that
        // rule.
        ASSERT_EQ(legs.size(), static_cast<std::size_t>(transfers + 1));
        ASSERT_EQ(changes.size(), static_cast<std::size_t>(transfers));
        EXPECT_EQ(jo["departure"], legs.front()["departure"]);
        EXPECT_EQ(jo["arrival"], legs.back()["arrival"]);
        EXPECT_EQ(jo["minutes"], minutesOf(jo["arrival"]) - minutesOf(jo["departure"]));
        const std::tuple<int, int, int> key{minutesOf(jo["departure"]), minutesOf(jo["arrival"]), transfers};
        // Strictly less, so two journeys with the same departure, arrival and number of changes
        // fail as well.
        EXPECT_LT(previous, key) << "sorted by departure, arrival, changes";
        previous = key;

        double total = 0;
        for (std::size_t i = 0; i < legs.size(); ++i) {
            const json& leg = legs[i];
            EXPECT_EQ(keys(leg), (std::set<std::string>{"train", "fromStation", "toStation", "departure", "arrival",
                                                        "km", "fares"}));
            if (i > 0) {
                // Change i - 1 joins legs i - 1 and i. Its two stations may differ, when the
                // traveller crosses to another station.
                const json& c = changes[i - 1];
                EXPECT_EQ(c["atStation"], legs[i - 1]["toStation"]);
                EXPECT_EQ(c["toStation"], leg["fromStation"]);
                EXPECT_EQ(c["minutes"], minutesOf(leg["departure"]) - minutesOf(legs[i - 1]["arrival"]));
                // No trip here sets its own transfer times, so these minimums apply: 30 minutes
                // within a station, 90 between two. After an arrival at 10:00 the next train
                // leaves at 10:30 or 11:30 at the earliest.
                EXPECT_GE(c["minutes"].get<int>(), c["atStation"] == c["toStation"] ? 30 : 90);
            }
            // The leg's row in the station-to-station list of the day it leaves, of the trains
            // running that day.
            const std::string departure = leg["departure"];
            // The date is taken from this leg, not from the journey: a leg leaving at "2026-12-21
            // 00:40" is looked up on 2026-12-21 even if the journey began the day before.
            const CliRun q = cli({"query", leg["fromStation"], leg["toStation"], "--exact", "--running-only",
                                  "--format", "json", "--date", departure.substr(0, 10)});
            ASSERT_EQ(q.status, 0) << q.err;
            const json list = json::parse(q.out);
            const json* row = nullptr;
            for (const json& rr : list["rows"]) {
                // The list pads its train numbers with blanks and the leg does not, so both ends
                // are stripped before comparing.
                std::string number = rr["trainNumber"];
                number.erase(0, number.find_first_not_of(' '));
                number.erase(number.find_last_not_of(' ') + 1);
                // The departure time must agree too, as the number alone need not single out a
                // row. The pointer stays valid because list lives until the end of this pass.
                if (number == leg["train"] && rr["departTime"] == departure.substr(11)) row = &rr;
            }
            ASSERT_NE(row, nullptr) << leg.dump();
            for (const char* f : kFareNames) EXPECT_EQ(leg["fares"][f], (*row)[f]) << f << " of " << leg.dump();
            EXPECT_EQ(leg["km"], std::stoi((*row)["distance"].get<std::string>()));
            // A leg counts with its cheapest seat: "54.5" and "83" give 54.5. Texts that do not
            // begin with a digit are passed over, since std::stod throws on an empty one; a leg
            // with no seat price would add 1e9.
            double lowest = 1e9;
            for (const char* f : {"fareHardSeat", "fareSoftSeat", "fareFirstClass", "fareSecondClass"}) {
                const std::string t = leg["fares"][f];
                if (!t.empty() && t[0] >= '0' && t[0] <= '9') lowest = std::min(lowest, std::stod(t));
            }
            total += lowest;
        }
        EXPECT_DOUBLE_EQ(jo["fareTotal"].get<double>(), total);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sample, CliJourney,
    ::testing::Values(Trip{{"journey", "天津", "乌鲁木齐"}}, Trip{{"journey", "天津", "乌鲁木齐", "--via", "北京"}},
                      Trip{{"journey", "tj", "wlmq", "--max-transfers", "3", "--after", "12:00"}}));

TEST(CliJourneyOptions, ChangesNoMoreOftenThanAllowedAndLeaveNoEarlierThanAsked) {
    for (const char* max : {"0", "1", "2"}) {
        const CliRun r = cli({"journey", "天津", "乌鲁木齐", "--max-transfers", max, "--after", "23:00", "--format",
                              "json", "--date", "2026-12-20"});
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = json::parse(r.out);
        // Only the highest limit must yield journeys. With fewer changes the list may be empty,
        // and the loop below then has nothing to check.
        if (std::string(max) == "2") {
            EXPECT_FALSE(j["journeys"].empty());
        }
        for (const json& jo : j["journeys"]) {
            EXPECT_LE(jo["transfers"].get<int>(), std::stoi(max));
            // Texts of this fixed-width form sort in time order, so they are compared as they are.
            // The upper bound keeps departures on the date asked for: 23:00 passes, 00:00 of the
            // next day does not.
            EXPECT_GE(jo["departure"].get<std::string>(), "2026-12-20 23:00");
            EXPECT_LT(jo["departure"].get<std::string>(), "2026-12-21 00:00");
        }
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> words;
    int status;
    const char* err;
};

// GoogleTest calls this to show the parameter, and so prints the name.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class CliJourneyRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(CliJourneyRefusals, SayWhy) {
    const Refusal& c = GetParam();
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"--date", "2026-12-20"});
    const CliRun r = cli(words);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// Status 1 goes with a well-formed command whose station is unknown, status 2 with wrong usage.
// The limits are tried just outside: "24:00" follows 23:59, and 4 follows the highest permitted 3.
INSTANTIATE_TEST_SUITE_P(
    Words, CliJourneyRefusals,
    ::testing::Values(
        Refusal{"UnknownDeparture", {"journey", "火星", "北京"}, 1, "无此发站！"},
        Refusal{"UnknownArrival", {"journey", "北京", "火星"}, 1, "无此到站！"},
        Refusal{"UnknownVia", {"journey", "天津", "北京", "--via", "火星"}, 1, "无此经过站！"},
        Refusal{"AfterNotATime", {"journey", "天津", "北京", "--after", "24:00"}, 2, "--after takes a time HH:MM"},
        Refusal{"TooManyTransfers", {"journey", "天津", "北京", "--max-transfers", "4"}, 2, "from 0 to 3"},
        Refusal{"NegativeMinutes", {"journey", "天津", "北京", "--min-transfer", "-5"}, 2, "minutes from 0 to 1440"},
        Refusal{"OneStation", {"journey", "天津"}, 2, "journey takes 2 arguments, not 1"},
        Refusal{"AListOption", {"journey", "天津", "北京", "--running-only"}, 2, "does not take a filter option"},
        Refusal{"AJourneyOptionElsewhere",
                {"query", "天津", "北京", "--city-transfer", "60"},
                2,
                "query does not take --city-transfer"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
