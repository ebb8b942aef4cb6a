#pragma once
// When a ride of a result row begins and ends on the local clock: the traveller boards on
// the travel date, and the arrival lies as many days later as the two stops' day numbers
// differ.

#include "query/result_row.h"

#include <chrono>
#include <optional>

namespace mocheng::ics {

struct LocalTime {
    std::chrono::sys_days day;
    int minutes = 0; // since local midnight, 0..1439

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

struct RideTimes {
    LocalTime start;
    LocalTime end;
};

// Nothing when the row's departure or arrival is no HH:MM clock time.
std::optional<RideTimes> rideTimes(const query::ResultRow& row, std::chrono::sys_days travelDate);

} // namespace mocheng::ics
