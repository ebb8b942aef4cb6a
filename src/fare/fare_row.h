#pragma once
// The part of a result row that the fare engine writes: its fare set, and from it the eleven
// fare texts, the levies' reference values and the kilometres per distance category as
// priced. The query layer's result row extends it, so the engine knows nothing of the rest.

#include "fare/fare_set.h"

#include <array>
#include <string>

namespace mocheng::fare {

struct FareRow {
    std::string fromStation;     // 发站
    std::string toStation;       // 到站
    std::string distance;        // 里程
    std::string fareHardSeat;    // 硬座
    std::string fareSoftSeat;    // 软座
    std::string fareFirstClass;  // 一等
    std::string fareSecondClass; // 二等
    std::string fareHardSleeper; // 硬卧: upper/middle/lower or "－"
    std::string fareHardSleeperUpper;
    std::string fareHardSleeperMiddle;
    std::string fareHardSleeperLower;
    std::string fareSoftSleeper; // 软卧: upper/lower or "－"
    std::string fareSoftSleeperUpper;
    std::string fareSoftSleeperLower;
    int tariffKmSum = 0;
    std::array<int, 7> tariffKm{};
    double hardSeatValue = 0;
    double softSeatValue = 0;
    // The numbers behind the texts above; fareText(fares, field, scratch) makes any of
    // them again.
    FareSet fares;
};

// Writes a fare set into the row: the set, the eleven texts, hardSeatValue and
// softSeatValue in yuan, and tariffKm.
void writeFares(const FareSet& set, FareRow& row);

} // namespace mocheng::fare
