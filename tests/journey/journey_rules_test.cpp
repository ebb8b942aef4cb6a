// What a journey may be: the changes' minimum times, the running days of each train on the
// day it is boarded, the dated stop rules and the via station, each on a network small
// enough to see the one journey that should come out.

#include "journey_test_support.h"
#include "network_builder.h"

#include <gtest/gtest.h>

namespace mocheng::journey::testing {
namespace {

using query::testing::NetworkBuilder;
using query::testing::RuleSpec;
using query::testing::StopSpec;
using query::testing::TrainSpec;

// Everything but the number and the stops keeps the defaults of TrainSpec.
TrainSpec train(std::string number, std::vector<StopSpec> stops) {
    TrainSpec t;
    t.numbers = std::move(number);
    t.stops = std::move(stops);
    return t;
}

// Runs on validFrom and on every second day after it: from 20261220 that is the 20th and the 22nd,
// but not the 21st.
TrainSpec everyOtherDay(TrainSpec t, std::string validFrom) {
    t.cycleDays = 2;
    t.dayPattern = "1";
    t.validFrom = std::move(validFrom);
    return t;
}

// Works on a copy, so the trains shared by the cases stay free of the rule.
TrainSpec withRule(TrainSpec t, RuleSpec r) {
    t.rules.push_back(std::move(r));
    return t;
}

// 天津 -> 北京南 and on from 北京南 / 北京西.
TrainSpec g1() { return train("G1", {{"天津", "", "0800", 0, 0}, {"北京南", "0835", "", 0, 120}}); }

// An empty via means none was asked for, and an empty expected list means that no journey may come
// out. The expected texts are in the form of journeyText.
struct Case {
    const char* name;
    std::vector<TrainSpec> trains;
    std::string from, to, via;
    int minTransfer = 30, cityTransfer = 90;
    std::vector<std::string> expected;
};

// The times sit on either side of the limits. G1 arrives at 08:35, so G5 at 09:04 leaves 29
// minutes and G3 at 09:05 leaves 30; at the other station Z3 at 10:04 leaves 89 minutes and Z1 at
// 10:05 leaves 90. Moving one of these trains by a minute changes what several cases prove.
std::vector<Case> cases() {
    const TrainSpec g5 = train("G5", {{"北京南", "", "0904", 0, 0}, {"济南西", "1000", "", 0, 400}});
    const TrainSpec g3 =
        train("G3", {{"北京南", "", "0905", 0, 0}, {"廊坊", "0930", "0932", 0, 60}, {"济南西", "1030", "", 0, 400}});
    const TrainSpec z3 = train("Z3", {{"北京西", "", "1004", 0, 0}, {"济南西", "1100", "", 0, 420}});
    const TrainSpec z1 = train("Z1", {{"北京西", "", "1005", 0, 0}, {"济南西", "1200", "", 0, 420}});
    // The 1 after the times is the day offset: 徐州 and 南京 are reached on the day after the train
    // leaves 天津.
    const TrainSpec k1 =
        train("K1", {{"天津", "", "2200", 0, 0}, {"徐州", "0400", "0410", 1, 700}, {"南京", "0800", "", 1, 1000}});
    const TrainSpec k2 = train("K2", {{"徐州", "", "0500", 0, 0}, {"上海", "0900", "", 0, 650}});
    // The travel date, so a rule from day to day applies to that date alone.
    const std::string day = "20261220";
    // Some results need the arithmetic. With a city transfer of 200 minutes, 08:35 allows boarding
    // from 11:55 on, so the 10:05 train is taken a day later. K1 running from 20261219 every other
    // day does not leave 天津 on the 20th, yet the train of the 19th is at 徐州 at 04:10 on the 20th.
    // With 廊坊 as via, the faster G5 drops out because it does not call there.
    return {
        {"SameStationChangeNeedsTheMinimumTransfer",
         {g1(), g5, g3},
         "天津",
         "济南西",
         "",
         30,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | G3 北京南 09:05 - 济南西 10:30"}},
        {"AShorterMinimumTransferTakesTheEarlierTrain",
         {g1(), g5, g3},
         "天津",
         "济南西",
         "",
         29,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | G5 北京南 09:04 - 济南西 10:00"}},
        {"ChangeOfStationWithinACityNeedsTheCityTransfer",
         {g1(), z3, z1},
         "天津",
         "济南西",
         "",
         30,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | Z1 北京西 10:05 - 济南西 12:00"}},
        {"StationsOfDifferentCitiesAreNoChange",
         {g1(), train("Z1", {{"廊坊", "", "1200", 0, 0}, {"济南西", "1400", "", 0, 300}})},
         "天津",
         "济南西",
         "",
         30,
         90,
         {}},
        {"AnOvernightTrainChangesOnTheNextDay",
         {k1, k2},
         "天津",
         "上海",
         "",
         30,
         90,
         {"K1 天津 22:00 - 徐州 +1 04:00 | K2 徐州 +1 05:00 - 上海 +1 09:00"}},
        {"ATrainNotRunningOnTheDayOfTheChangeIsTakenTheDayAfter",
         {k1, everyOtherDay(k2, day)},
         "天津",
         "上海",
         "",
         30,
         90,
         {"K1 天津 22:00 - 徐州 +1 04:00 | K2 徐州 +2 05:00 - 上海 +2 09:00"}},
        {"TheFirstTrainRunsOnTheTravelDateByItsOwnCycle",
         {everyOtherDay(k1, "20261221"), k2},
         "天津",
         "上海",
         "",
         30,
         90,
         {}},
        {"ATrainStartingAfterTheTravelDateIsNotBoarded",
         {[&] {
              TrainSpec t = g1();
              // One day too late: the first leg must leave on the travel date, so waiting for the
              // train of the 21st is no answer either.
              t.validFrom = "20261221";
              return t;
          }(),
          g3},
         "天津",
         "济南西",
         "",
         30,
         90,
         {}},
        {"ADayOffsetCountsFromTheDateTheTrainLeftItsFirstStation",
         {everyOtherDay(k1, "20261219"), k2},
         "徐州",
         "南京",
         "",
         30,
         90,
         {"K1 徐州 04:10 - 南京 08:00"}},
        {"ACancelledStopIsNotServed",
         {withRule(g3, RuleSpec(day, day, 'Q', "1", 1, "廊坊")),
          train("G7", {{"北京南", "", "1000", 0, 0}, {"廊坊", "1025", "", 0, 60}})},
         "北京南",
         "廊坊",
         "",
         30,
         90,
         {"G7 北京南 10:00 - 廊坊 10:25"}},
        {"ACancelledStopOnAnotherDateIsServed",
         {withRule(g3, RuleSpec("20261221", "20261221", 'Q', "1", 1, "廊坊"))},
         "北京南",
         "廊坊",
         "",
         30,
         90,
         {"G3 北京南 09:05 - 廊坊 09:30"}},
        {"AChangedTimeIsTheTime",
         {g1(), withRule(g3, RuleSpec(day, day, 'P', "1", 1, "济南西", "1040", "1040"))},
         "天津",
         "济南西",
         "",
         30,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | G3 北京南 09:05 - 济南西 10:40"}},
        {"ASuspendedTrainIsNotBoarded",
         {g1(), g3, withRule(g5, RuleSpec(day, day, '0', "1", 2))},
         "天津",
         "济南西",
         "",
         29,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | G3 北京南 09:05 - 济南西 10:30"}},
        {"AViaStationPassedOnATrainCounts",
         {g1(), g5, g3},
         "天津",
         "济南西",
         "廊坊",
         29,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | G3 北京南 09:05 - 济南西 10:30"}},
        {"AViaStationChangedAtCounts",
         {g1(), g5, g3},
         "天津",
         "济南西",
         "北京南",
         29,
         90,
         {"G1 天津 08:00 - 北京南 08:35 | G5 北京南 09:04 - 济南西 10:00"}},
        {"AChangeMayWaitForTheNextDaysTrain",
         {g1(), g5, g3, z1},
         "天津",
         "济南西",
         "北京西",
         30,
         200,
         {"G1 天津 08:00 - 北京南 08:35 | Z1 北京西 +1 10:05 - 济南西 +1 12:00"}},
        {"AViaStationNoJourneyCallsAtGivesNone", {g1(), g5, g3}, "天津", "济南西", "北京西", 30, 90, {}},
        {"ALaterDepartureArrivingLaterIsKeptAnEarlierOneArrivingAsLateIsNot",
         {g5, train("G9", {{"北京南", "", "0700", 0, 0}, {"济南西", "1000", "", 0, 400}}),
          train("G11", {{"北京南", "", "1100", 0, 0}, {"济南西", "1300", "", 0, 400}})},
         "北京南",
         "济南西",
         "",
         30,
         90,
         {"G5 北京南 09:04 - 济南西 10:00", "G11 北京南 11:00 - 济南西 13:00"}},
    };
}

class JourneyRules : public ::testing::TestWithParam<Case> {};

TEST_P(JourneyRules, GivesTheExpectedJourneys) {
    const Case& c = GetParam();
    NetworkBuilder b;
    // Added by hand because not every case has a train calling at them, while a query may still
    // name them: one case asks for 北京西 as via with no train there, and the lookup must succeed for
    // the planner to answer with nothing.
    b.addStation("北京");
    b.addStation("北京西");
    for (const TrainSpec& t : c.trains) b.add(t);
    data::TimetableDb db;
    b.load(db);
    // The network keeps access to the database, so db is declared first and outlives it.
    const DayNetwork net(db, kTravelDate);

    PlanRequest r;
    r.from = {station(db, c.from)};
    r.to = {station(db, c.to)};
    // Left empty without a name, since looking up "" would count as a failed station lookup.
    if (!c.via.empty()) r.via = {station(db, c.via)};
    r.minTransfer = c.minTransfer;
    r.cityTransfer = c.cityTransfer;
    std::vector<std::string> got;
    for (const Journey& j : planJourneys(net, r)) got.push_back(journeyText(net, j));
    // The order counts too: in the last case G5 at 09:04 must come before G11 at 11:00, and G9,
    // which leaves earlier but arrives no sooner than G5, must be absent.
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JourneyRules, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mocheng::journey::testing
