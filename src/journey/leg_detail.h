#pragma once
// The train detail of one leg of a journey: the stop list the detail window shows for
// that train's row in the station-to-station list of the leg's day.

#include "journey/journey_planner.h"
#include "query/train_detail.h"

#include <optional>

namespace mocheng::journey {

// Nothing when the leg's row is not listed (a damaged link).
std::optional<query::TrainDetail> legDetail(const DayNetwork& net, const Journey& journey, std::size_t leg);

} // namespace mocheng::journey
