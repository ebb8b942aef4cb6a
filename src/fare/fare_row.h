#pragma once
// The fare engine's part of a result row: the journey's ends (views into the data file)
// and distance, its kilometres per distance category and its fare set. The eleven fare texts are made from the set when
// a reader asks (fareText, fare_text.h). The query layer's result row extends it, so the
// engine knows nothing of the rest.

#include "fare/fare_set.h"

#include <array>
#include <string_view>

namespace mocheng::fare {

struct FareRow {
    std::string_view fromStation; // 发站
    std::string_view toStation;   // 到站, without a trailing "　"
    int distance = 0;             // 里程, km
    int tariffKmSum = 0;
    std::array<int, 7> tariffKm{};
    // The fares in tenths; also the levies' reference values (hardSeatValue,
    // softSeatValue) and the kilometres per category as priced, which tariffKm copies.
    FareSet fares;
};

} // namespace mocheng::fare
