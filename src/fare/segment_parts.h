#pragma once
// Shared pieces of the category pricing: the supplements of a set and the ways a category
// adds its amounts to the row's fare texts. Internal to the fare engine.

#include "fare/distance_tariff.h"
#include "fare/fare_engine.h"
#include "fare/fare_text.h"

namespace mocheng::fare {

inline bool isAirConditioned(const FareInput& in) { return in.train.airConditioned() == "1"; }

// E: the express supplement raised by the percentages, times the express factor.
inline double expressPart(const TariffAmounts& set, const FareInput& in, int p1, int p2) {
    return percentAdjust(set.express, p1, p2) * in.expressFactor;
}

// C: the air-conditioning supplement of an air-conditioned train.
inline double airConPart(const TariffAmounts& set, const FareInput& in, int p1, int p2) {
    return isAirConditioned(in) ? percentAdjust(set.airCon, p1, p2) : 0;
}

// field = current + amount, "%d" with the fraction dropped. The additive steps read the
// current text as a whole number, except the hard middle berth, which keeps its fraction.
inline void addToField(FareRow& row, std::string FareRow::*f, double amount) {
    std::string& text = row.*f;
    const double current = f == &FareRow::fareHardSleeperMiddle ? fareAmount(text) : fareWhole(text);
    text = wholeText(current + amount);
}

// field = current + amount, the current text read with its fraction.
inline void addToFieldExact(std::string& text, double amount) { text = wholeText(fareAmount(text) + amount); }

inline constexpr std::string FareRow::*kHardBerths[3] = {
    &FareRow::fareHardSleeperUpper, &FareRow::fareHardSleeperMiddle, &FareRow::fareHardSleeperLower};
inline constexpr std::string FareRow::*kSoftBerths[2] = {&FareRow::fareSoftSleeperUpper,
                                                         &FareRow::fareSoftSleeperLower};

inline constexpr double TariffAmounts::*kHardBerthAmounts[3] = {&TariffAmounts::hardUpper, &TariffAmounts::hardMiddle,
                                                                &TariffAmounts::hardLower};
inline constexpr double TariffAmounts::*kSoftBerthAmounts[2] = {&TariffAmounts::softUpper, &TariffAmounts::softLower};

// Scale codes of the lines with berth-fee exempt stations: their berths are not priced
// from a scale, and the berth amount is waived between two exempt stations.
inline bool isExemptLine(std::string_view code) {
    return code == "145" || code == "146" || code == "147" || code == "148" || code == "149";
}

// The 10-yuan berth amount inside every tariff berth.
inline constexpr double kBerthAmount = 10;

} // namespace mocheng::fare
