#pragma once
// The eleven amounts of the general distance tariff, in yuan, or those of a fare scale or
// a train table (in tenths there) that stand in for them.

namespace mocheng::fare {

struct TariffAmounts {
    double hardSeat = 0;
    double softSeat = 0;
    double firstClass = 0;
    double secondClass = 0;
    double express = 0;   // multiplied by the train's express factor where it is used
    double hardUpper = 0; // berths include the 10-yuan berth amount
    double hardMiddle = 0;
    double hardLower = 0;
    double softUpper = 0;
    double softLower = 0;
    double airCon = 0;
};

} // namespace mocheng::fare
