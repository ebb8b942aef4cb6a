#pragma once
// The steps of one fare computation and the pieces they share: the working state, the
// supplements of a set of tariff amounts and the ways a category adds to the amounts.
// Internal to the fare engine.

#include "fare/distance_tariff.h"
#include "fare/fare_engine.h"
#include "fare/fare_text.h"
#include "fare/tariff_amounts.h"

#include <string_view>

namespace mocheng::fare {

// One computation: its input, the journey's kilometres and the amounts priced so far.
// set.tariffKm starts as the journey's kilometres and is merged as the computation goes.
struct FareWork {
    FareWork(const FareInput& input, FareTableIndex& index);

    FareInput in;
    FareTableIndex& tableIndex;
    FareSet set;
    int distanceKm = 0;  // of the two stops
    int tariffKmSum = 0; // categories 0..5 before any merge
    int mergedKm = 0;    // the main distance with the categories merged into it
    int seatOnlyKm = 0;  // categories of code "5"
};

// The whole journey, and the soft classes alone (code "6" prices them by difference).
FareSet journeyFares(const FareInput& in, FareTableIndex& index);
FareSet softClassFares(const FareInput& in, FareTableIndex& index);

// One category j = 0..5 by its tariff code.
void priceCategory(FareWork& w, int j);

// Distance tariff.
void priceMergedDistance(FareWork& w);
void addDifferenceSegment(FareWork& w, int km, int p1, int p2);
void addFullSegment(FareWork& w, int km, int p1, int p2);

// Special fare tables.
void addLineSegment(FareWork& w, int km, int p1, int p2, std::string_view scale);
void addLineSeatSegment(FareWork& w, int km, int p1, int p2, std::string_view scale);
void addTrainTableSegment(FareWork& w, int km, int p1, int p2);
void applyDatedAdjustment(FareWork& w);

inline bool isAirConditioned(const FareInput& in) { return in.train.airConditioned() == "1"; }

// E: the express supplement raised by the percentages, times the express factor.
inline double expressPart(const TariffAmounts& set, const FareInput& in, int p1, int p2) {
    return percentAdjust(set.express, p1, p2) * in.expressFactor;
}

// C: the air-conditioning supplement of an air-conditioned train.
inline double airConPart(const TariffAmounts& set, const FareInput& in, int p1, int p2) {
    return isAirConditioned(in) ? percentAdjust(set.airCon, p1, p2) : 0;
}

// fare = current + amount in whole yuan, the fraction dropped. The additive steps take the
// current amount in whole yuan, except the hard middle berth and the steps by difference,
// which keep its fraction.
inline void addWhole(Fare& fare, double amount, bool keepFraction = false) {
    const Tenths current = keepFraction ? fare.tenths : wholeTenths(fare.tenths);
    fare = shownFare(wholeTenths(current + tenthsOf(amount)));
}

// Scale codes of the lines with berth-fee exempt stations: their berths are not priced
// from a scale, and the berth amount is waived between two exempt stations.
inline bool isExemptLine(std::string_view code) {
    return code == "145" || code == "146" || code == "147" || code == "148" || code == "149";
}

inline constexpr double TariffAmounts::*kHardBerthAmounts[3] = {&TariffAmounts::hardUpper, &TariffAmounts::hardMiddle,
                                                                &TariffAmounts::hardLower};
inline constexpr double TariffAmounts::*kSoftBerthAmounts[2] = {&TariffAmounts::softUpper, &TariffAmounts::softLower};

// The 10-yuan berth amount inside every tariff berth.
inline constexpr double kBerthAmount = 10;

} // namespace mocheng::fare
