#pragma once
// The fare engine's part of a result row: the journey's ends and distance, its kilometres
// per distance category and its fare set. The eleven fare texts are made from the set when
// a reader asks (fareText, fare_text.h). The query layer's result row extends it, so the
// engine knows nothing of the rest.

#include "fare/fare_set.h"

#include <array>
#include <string>

namespace mocheng::fare {

struct FareRow {
    std::string fromStation;     // 发站
    std::string toStation;       // 到站
    std::string distance;        // 里程
    int tariffKmSum = 0;
    std::array<int, 7> tariffKm{};
    // The fares in tenths; also the levies' reference values (hardSeatValue,
    // softSeatValue) and the kilometres per category as priced, which tariffKm copies.
    FareSet fares;
};

} // namespace mocheng::fare
