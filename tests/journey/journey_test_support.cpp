/*
 * Turns station names into the indices the planner works with, and planned journeys back into one
 * line of text that a test can compare. Names go in as UTF-8 and are looked up in GB2312; on the
 * way out they are read from the database and converted back. Legs are joined by " | ".
 */
#include "journey_test_support.h"

#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"
#include "network_builder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace mocheng::journey::testing {

using query::testing::g;
using query::testing::u;

int station(const data::TimetableDb& db, const std::string& utf8) {
    const std::optional<data::StationHit> hit = data::findStationByName(db, g(utf8));
    EXPECT_TRUE(hit) << utf8;
    // The test goes on after a failed lookup, with -1 as the index.
    return hit ? hit->stationIndex : -1;
}

std::vector<int> stations(const data::TimetableDb& db, const std::vector<std::string>& utf8) {
    std::vector<int> out;
    for (const std::string& s : utf8) out.push_back(station(db, s));
    return out;
}

std::string clockText(int minutes) {
    // Negative minutes round down to the day before, where plain division would round towards
    // zero: -30 gives day -1 and 1410 minutes, "-1 23:30".
    const int day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    const int m = minutes - day * 1440;
    char buf[32];
    if (day != 0)
        std::snprintf(buf, sizeof buf, "%+d %02d:%02d", day, m / 60, m % 60);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d", m / 60, m % 60);
    return buf;
}

std::string journeyText(const DayNetwork& net, const Journey& j) {
    std::string out;
    for (const Leg& leg : j.legs) {
        const Trip& trip = net.trips()[static_cast<std::size_t>(leg.trip)];
        const auto stops = net.stopsOf(trip);
        const TripStop& a = stops[static_cast<std::size_t>(leg.fromPos)];
        const TripStop& b = stops[static_cast<std::size_t>(leg.toPos)];
        if (!out.empty()) out += " | ";
        std::string number = u(data::trimRight(
            data::field(net.db().readRecord(data::Table::Trains, trip.train), data::TrainsLayout::trainNumbers)));
        out += number + " " + u(data::stationNameOf(net.db(), a.station)) + " " + clockText(a.depart) + " - " +
               u(data::stationNameOf(net.db(), b.station)) + " " + clockText(b.arrive);
    }
    return out;
}

} // namespace mocheng::journey::testing
