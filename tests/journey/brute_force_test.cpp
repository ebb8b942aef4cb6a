// The planner against brute force: on small random networks (overnight trains, trains
// running every other day or on some weekdays, dated stop rules, cities of several
// stations) every journey with up to two changes is enumerated from the trips, and the
// triples (departure, arrival, changes) that no other one beats must be exactly the
// planner's.

#include "journey_test_support.h"
#include "network_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <tuple>

namespace mocheng::journey::testing {
namespace {

using query::testing::NetworkBuilder;
using query::testing::RuleSpec;
using query::testing::StopSpec;
using query::testing::TrainSpec;

// The shared first characters mark stations meant as one city, but the enumeration asks the
// network's cityMates and not these names.
const std::vector<std::string> kStations = {"甲", "甲南", "甲西", "乙", "乙东", "丙", "丁", "戊", "己"};

// The time wraps at midnight and the day is lost: 1500 gives "0100". Callers that need the day
// pass it separately.
std::string hhmm(int minutes) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d%02d", minutes % 1440 / 60, minutes % 60);
    return buf;
}

// Every draw comes from the caller's generator, and the queries are drawn after the network.
// Adding, dropping or reordering a pick therefore changes everything that follows for a given
// seed.
NetworkBuilder randomNetwork(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    NetworkBuilder b;
    for (const std::string& s : kStations) b.addStation(s);
    const int trains = pick(10, 16);
    for (int n = 0; n < trains; ++n) {
        TrainSpec t;
        t.numbers = "K" + std::to_string(100 + n);
        std::vector<std::string> route = kStations;
        std::shuffle(route.begin(), route.end(), rng);
        // Cutting a shuffled list leaves two to five different stations, so no train calls twice
        // at one station.
        route.resize(static_cast<std::size_t>(pick(2, 5)));
        // Minutes since midnight of the day the train starts. It is never wrapped, so that clock /
        // 1440 gives the day offset of a stop.
        int clock = pick(0, 1439);
        for (std::size_t i = 0; i < route.size(); ++i) {
            const bool first = i == 0, last = i + 1 == route.size();
            // Taken before the dwell is added, so a stop may span midnight: arriving at 1435 and
            // waiting 10 minutes gives "2355", "0005" and day 1.
            const int arrive = clock;
            if (!first) clock += pick(0, 20); // dwell
            // The day of the departure (of the arrival at the last stop).
            const int day = clock / 1440;
            t.stops.emplace_back(route[i], first ? "" : hhmm(arrive), last ? "" : hhmm(clock), day,
                                 static_cast<int>(i) * 100);
            clock += pick(20, 700);
        }
        // Of ten equally likely values two give a train every other day, one a seven-day pattern
        // and one a late first day; the other six keep the defaults.
        const int kind = pick(0, 9);
        if (kind <= 1) {
            t.cycleDays = 2;
            t.dayPattern = pick(0, 1) ? "1" : "2";
            t.validFrom = "20261218";
        } else if (kind == 2) {
            t.cycleDays = 7;
            t.dayPattern = std::to_string(pick(1, 126));
        } else if (kind == 3) {
            t.validFrom = "20261221"; // starts on the day after the travel date
        }
        // Drawn from the whole route, so a rule can also hit the first or the last stop.
        const std::string& mid = route[static_cast<std::size_t>(pick(0, static_cast<int>(route.size()) - 1))];
        // Four in ten trains get a dated rule. The times of a 'P' rule are drawn without regard to
        // the neighbouring stops.
        const int rule = pick(0, 9);
        if (rule == 0)
            t.rules.emplace_back("20261220", "20261221", 'Q', "1", 1, mid);
        else if (rule == 1)
            t.rules.emplace_back("20261219", "20261222", 'Q', "5", 3, mid);
        else if (rule == 2)
            t.rules.emplace_back("20261221", "20261221", '0', "1", 2);
        else if (rule == 3)
            t.rules.emplace_back("20261220", "20261222", 'P', "1", 1, mid, hhmm(pick(0, 1439)), hhmm(pick(0, 1439)));
        b.add(std::move(t));
    }
    return b;
}

using Triple = std::tuple<int, int, int>; // departure, arrival, changes

// One ride on one trip between two of its stops, with station indices and with minutes counted
// from midnight of the travel date, so later days go past 1440.
struct RawLeg {
    int from, to, depart, arrive;
    bool callsAtVia;
};

// Every journey of up to `maxChanges` changes, as triples.
std::vector<Triple> enumerate(const DayNetwork& net, const PlanRequest& r, int maxChanges) {
    auto in = [](const std::vector<int>& set, int s) { return std::find(set.begin(), set.end(), s) != set.end(); };
    std::vector<RawLeg> legs;
    // The trips come from the network under test, with running days and stop rules already
    // applied. This test therefore judges the search; how the network is built is checked by the
    // rules tests.
    for (const Trip& trip : net.trips()) {
        const auto stops = net.stopsOf(trip);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            // Starts with the boarding stop and takes in each further stop, so a leg counts the
            // via station at either end or anywhere between.
            bool via = in(r.via, stops[i].station);
            for (std::size_t j = i + 1; j < stops.size(); ++j) {
                via = via || in(r.via, stops[j].station);
                if (stops[i].depart < DayNetwork::kBoardingEnd)
                    legs.push_back({stops[i].station, stops[j].station, stops[i].depart, stops[j].arrive, via});
            }
        }
    }
    std::vector<Triple> out;
    // The lambda gets itself as an argument because it cannot name itself. The first departure is
    // handed down unchanged, and maxChanges bounds the depth.
    auto walk = [&](auto&& self, const RawLeg& leg, int depart, int changes, bool via) -> void {
        // The walk goes on after reaching the destination, since with a via station the first
        // visit may come too early to count.
        if (in(r.to, leg.to) && (via || r.via.empty())) out.emplace_back(depart, leg.arrive, changes);
        if (changes == maxChanges) return;
        for (const RawLeg& next : legs) {
            const bool same = next.from == leg.to;
            const auto mates = net.cityMates(leg.to);
            const bool mate = std::find(mates.begin(), mates.end(), next.from) != mates.end();
            // With a minimum of 30, a leg arriving at 515 connects at the same station from 545
            // on; between stations of a city cityTransfer applies instead.
            if ((same && next.depart >= leg.arrive + r.minTransfer) ||
                (mate && next.depart >= leg.arrive + r.cityTransfer))
                self(self, next, depart, changes + 1, via || next.callsAtVia);
        }
    };
    // Only the first leg has to leave on the travel date; later ones may leave on following days,
    // up to kBoardingEnd.
    for (const RawLeg& leg : legs)
        if (in(r.from, leg.from) && leg.depart >= r.after && leg.depart < 1440)
            walk(walk, leg, leg.depart, 0, leg.callsAtVia);
    return out;
}

// One triple beats another if it leaves no earlier, arrives no later, changes no more often and is
// not equal to it. So (544, 600, 0) beats (420, 600, 0), while (660, 780, 0) stays. Equal triples
// collapse to one, and the result is sorted by departure, arrival and changes.
std::vector<Triple> unbeaten(const std::vector<Triple>& all) {
    std::set<Triple> kept;
    for (const Triple& a : all) {
        bool beaten = false;
        for (const Triple& b : all)
            beaten = beaten || (b != a && std::get<0>(b) >= std::get<0>(a) && std::get<1>(b) <= std::get<1>(a) &&
                                std::get<2>(b) <= std::get<2>(a));
        if (!beaten) kept.insert(a);
    }
    return {kept.begin(), kept.end()};
}

// A planned journey is one: its legs ride forward on their trips, change with the minimum
// times, start and end where asked, call at the via station.
void expectValid(const DayNetwork& net, const PlanRequest& r, const Journey& j) {
    auto in = [](const std::vector<int>& set, int s) { return std::find(set.begin(), set.end(), s) != set.end(); };
    bool via = r.via.empty();
    for (std::size_t i = 0; i < j.legs.size(); ++i) {
        const Leg& leg = j.legs[i];
        // Stops the check of this journey before positions in the wrong order are used.
        ASSERT_LT(leg.fromPos, leg.toPos);
        const auto stops = net.stopsOf(leg.trip);
        for (int p = leg.fromPos; p <= leg.toPos; ++p)
            via = via || in(r.via, stops[static_cast<std::size_t>(p)].station);
        if (i == 0) continue;
        const auto before = net.stopsOf(j.legs[i - 1].trip);
        const TripStop& off = before[static_cast<std::size_t>(j.legs[i - 1].toPos)];
        const TripStop& on = stops[static_cast<std::size_t>(leg.fromPos)];
        // Both times count from the same midnight, so a wait overnight needs no correction.
        const int wait = on.depart - off.arrive;
        if (on.station == off.station)
            EXPECT_GE(wait, r.minTransfer);
        else
            EXPECT_GE(wait, r.cityTransfer);
    }
    EXPECT_TRUE(via);
    // Needs at least one leg, as front() and back() of an empty list are undefined.
    EXPECT_TRUE(in(r.from, net.stopsOf(j.legs.front().trip)[static_cast<std::size_t>(j.legs.front().fromPos)].station));
    EXPECT_TRUE(in(r.to, net.stopsOf(j.legs.back().trip)[static_cast<std::size_t>(j.legs.back().toPos)].station));
}

class BruteForce : public ::testing::TestWithParam<unsigned> {};

TEST_P(BruteForce, PlannerFindsExactlyTheUnbeatenJourneys) {
    std::mt19937 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    data::TimetableDb db;
    randomNetwork(rng).load(db);
    const DayNetwork net(db, kTravelDate);

    for (int q = 0; q < 6; ++q) {
        PlanRequest r;
        // A city name takes in its stations, as a typed name does.
        const std::vector<std::vector<std::string>> ends = {
            {"甲", "甲南", "甲西"}, {"乙", "乙东"}, {"丙"}, {"丁"}, {"甲南"}, {"戊"}};
        const auto& from = ends[static_cast<std::size_t>(pick(0, 5))];
        auto to = ends[static_cast<std::size_t>(pick(0, 5))];
        // 己 is in none of the lists above, so the two ends differ. Lists that merely overlap, such
        // as 甲 with its stations and 甲南 alone, are left as drawn.
        if (to == from) to = {"己"};
        r.from = stations(db, from);
        r.to = stations(db, to);
        // One query in three has a via station, which may also be one of the ends.
        if (pick(0, 2) == 0) r.via = {station(db, kStations[static_cast<std::size_t>(pick(0, 8))])};
        r.after = pick(0, 3) == 0 ? pick(0, 1200) : 0;
        r.minTransfer = pick(0, 1) ? 30 : pick(0, 60);
        r.cityTransfer = pick(0, 1) ? 90 : pick(30, 180);
        // Enumerated once with two changes; the loop below filters this list for each lower limit.
        const std::vector<Triple> all = enumerate(net, r, 2);

        for (int changes = 0; changes <= 2; ++changes) {
            r.maxTransfers = changes;
            std::vector<Triple> allowed;
            for (const Triple& t : all)
                if (std::get<2>(t) <= changes) allowed.push_back(t);
            std::vector<Triple> planned;
            for (const Journey& j : planJourneys(net, r)) {
                expectValid(net, r, j);
                planned.emplace_back(j.depart, j.arrive, j.changes());
            }
            // Compares whole lists, so the planner must also return its journeys in sorted order
            // and without repeating a triple.
            ASSERT_EQ(planned, unbeaten(allowed)) << "query " << q << ", at most " << changes << " changes";
        }
        // The earliest arrival of all journeys never comes after the planner's earliest.
        r.maxTransfers = 2;
        if (!all.empty() && r.via.empty()) {
            const std::optional<int> ea = earliestArrival(net, r);
            ASSERT_TRUE(ea);
            int best = INT32_MAX;
            for (const Triple& t : all) best = std::min(best, std::get<1>(t));
            // An earlier time than the enumerated best is accepted; only a later one fails.
            EXPECT_LE(*ea, best);
        }
    }
}

// The upper bound is excluded, so the seeds are 1 to 48.
INSTANTIATE_TEST_SUITE_P(Seeds, BruteForce, ::testing::Range(1u, 49u));

} // namespace
} // namespace mocheng::journey::testing
