#pragma once
// The roundings of the tariff's yuan amounts, their passage into tenths, and the texts of a
// fare set: "%d" for a whole fare, one decimal otherwise, "－" for no fare.

#include "fare/fare_set.h"

#include <string>
#include <string_view>

namespace mocheng::fare {

// The tariff computes in doubles: sums of tenths and halves of a yuan leave tiny binary
// errors (12.3 + 0.5 may be 12.799999...), so these allow for an error far below a tenth.
// Add 0.5 and drop the fraction.
double roundHalfUp(double v);
// The smallest whole number not below v.
double ceilWhole(double v);
// The fraction dropped, toward zero.
double dropFraction(double v);

// A yuan amount of the tariff (whole, half or tenth yuan) in tenths, the nearest tenth.
// Amounts of damaged data are held within a quadrillion yuan.
Tenths tenthsOf(double yuan);
// The whole yuan of an amount, the fraction dropped toward zero, in tenths.
constexpr Tenths wholeTenths(Tenths t) { return t / 10 * 10; }
// Tenths as yuan, for the reference values that the row keeps as numbers.
constexpr double yuanOf(Tenths t) { return static_cast<double>(t) / 10; }

// The text of one amount ("" for Unpriced), and of one of the eleven fields of a set,
// written into `out` (which keeps its capacity from text to text).
void writeFareText(std::string& out, const Fare& fare);
void writeFareText(std::string& out, const FareSet& set, FareField field);
// The same texts as views, made in `scratch` (or constants).
std::string_view fareText(const Fare& fare, std::string& scratch);
std::string_view fareText(const FareSet& set, FareField field, std::string& scratch);

// "－", the mark of a class the train does not carry (GB2312).
const std::string& noFareText();

} // namespace mocheng::fare
