#pragma once
// The general distance tariff: a distance in kilometres gives the amounts of every seat and
// berth class and of the express and air-conditioning supplements.

#include "data/records.h"
#include "fare/fare_text.h"
#include "fare/tariff_amounts.h"

namespace mocheng::fare {

// Bits of the seat-class digit (second character of classAvailability).
inline constexpr int kSoftSeatBit = 1;
inline constexpr int kSecondClassBit = 2;
inline constexpr int kFirstClassBit = 4;

// What the tariff needs to know of a train.
struct TariffClass {
    char classCode = ' '; // selects the first- and second-class rates
    int seatClasses = 0;  // the seat-class digit 0..7 as bits; anything else counts 0
    bool hasSoftSeat() const { return seatClasses & kSoftSeatBit; }
    bool hasSecondClass() const { return seatClasses & kSecondClassBit; }
    bool hasFirstClass() const { return seatClasses & kFirstClassBit; }
};

TariffClass tariffClassOf(const data::TrainInfo& train);
// The seat-class digit as bits: '0'..'7' give 0..7, any other character (or none) 0.
int seatClassBits(const data::TrainInfo& train);

// The kilometre at which a distance is charged (the midpoint of its zone); 0 for a
// distance between two bands.
int tariffZone(double km);
// The tapered base fare of a zone kilometre.
double baseFare(int zoneKm);
// 2 % of the base fare in tenths of a yuan, rounded up, in yuan.
double twoPercentAmount(double base);

// Raw second- and first-class amounts of a distance by class code.
double secondClassAmount(double km, char classCode);
double firstClassAmount(double km, char classCode);

// Fills `out` from a distance (a whole number of kilometres). Members the computation does
// not set keep their values: first and second class when the seat-class digit excludes
// them.
void computeTariff(double km, const TariffClass& train, TariffAmounts& out);

// The half-yuan deduction of a distance: the two-per-cent amount rounded up to a half yuan.
double deductionOf(double km);

// The share of a berth supplement that a category of this length pays: 0.25 .. 1.
double berthShare(int km);

// An amount raised by two percentages in turn, rounded to whole yuan after each. Inline: a
// row calls it a few dozen times.
inline double percentAdjust(double amount, int p1, int p2) {
    // x * (100 + p) / 100 rather than x * (1 + p / 100): exact for whole amounts, so a
    // result that should end in .5 is not rounded down.
    const double first = roundHalfUp(amount * (100 + p1) / 100);
    return roundHalfUp(first * (100 + p2) / 100);
}

} // namespace mocheng::fare
