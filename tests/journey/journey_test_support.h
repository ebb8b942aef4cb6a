#pragma once
// Reading journeys back as text in the tests, and station indexes by UTF-8 name.

#include "journey/journey_planner.h"

#include <chrono>
#include <string>
#include <vector>

namespace mocheng::journey::testing {

// The travel date of the journey tests' networks.
inline constexpr auto kTravelDate =
    std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{20}};

// Stations index of a UTF-8 name (asserts that it exists).
int station(const data::TimetableDb& db, const std::string& utf8);
std::vector<int> stations(const data::TimetableDb& db, const std::vector<std::string>& utf8);

// Minutes after the travel date's midnight as "HH:MM", with "+n " for a later day.
std::string clockText(int minutes);

// "G1 天津 08:00 - 北京南 08:35 | G3 北京南 09:05 - 济南西 10:30"
std::string journeyText(const DayNetwork& net, const Journey& j);

} // namespace mocheng::journey::testing
