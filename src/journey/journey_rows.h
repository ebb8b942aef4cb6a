#pragma once
// A planned journey as its user sees it: each leg as the station-to-station row of its
// train between those two stops (the same texts and fares the query list would show for
// the leg's date), the changes between them, and the total of the cheapest seat of
// every leg.

#include "journey/journey_planner.h"
#include "query/result_row.h"

#include <optional>
#include <string>
#include <vector>

namespace mocheng::journey {

struct JourneyChange {
    int atStation = 0; // Stations index where the leg before ends
    int toStation = 0; // where the next one starts (another station of the city)
    int minutes = 0;
};

struct JourneyRows {
    std::vector<query::ResultRow> legs;
    std::vector<JourneyChange> changes; // changes[i] lies between legs[i] and legs[i + 1]
    // The lowest fare of every leg among its seats (硬座, 软座, 一等, 二等), or its berths
    // when it has no seat; nullopt when a leg has neither.
    std::optional<double> fareTotal;
};

JourneyRows journeyRows(const DayNetwork& net, const Journey& journey);

// The lowest of the row's fare amounts as above; nullopt when it has none.
std::optional<double> lowestFare(const query::ResultRow& row);

// The stations a typed name (GB2312) stands for, as the station-to-station query takes
// them: the name's stop range takes in the stations whose names begin with it; `exact`
// only the named one. Empty when no station has the name.
std::vector<int> stationsNamed(const data::TimetableDb& db, std::string_view name, bool exact);

// Our own message for a via station that no station has (GB2312).
const std::string& noViaStationText();

// A station name as shown: without the trailing full-width blank.
std::string shownStationName(const data::TimetableDb& db, int station);

} // namespace mocheng::journey
