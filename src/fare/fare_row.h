#pragma once
// The part of a result row that the fare engine reads and writes: the two ends, the
// distance with its kilometres per distance category, and the eleven fare texts. The
// query layer's result row extends it, so the engine knows nothing of the rest.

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
};

} // namespace mocheng::fare
