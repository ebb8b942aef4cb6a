#pragma once
// The roundings of the tariff's yuan amounts, their passage into tenths, and the texts of a
// fare set: "%d" for a whole fare, one decimal otherwise, "－" for no fare.

#include "fare/fare_set.h"

#include <cmath>
#include <string>
#include <string_view>

namespace mocheng::fare {

// The tariff computes in doubles: sums of tenths and halves of a yuan leave tiny binary
// errors (12.3 + 0.5 may be 12.799999...), so these allow for an error far below a tenth.
// They are inline: the tariff calls them a few dozen times a row.
namespace detail {
// Far below the tenth of a yuan that is the finest step of any amount.
inline constexpr double kSlack = 1e-7;
// Amounts of damaged data are held within a quadrillion yuan, so that no conversion to an
// integer overflows.
inline constexpr double kLargest = 1e15;
inline double bounded(double v) {
    if (!(v == v)) return 0; // NaN
    if (v > kLargest) return kLargest;
    if (v < -kLargest) return -kLargest;
    return v;
}
} // namespace detail

// Add 0.5 and drop the fraction.
inline double roundHalfUp(double v) { return std::floor(detail::bounded(v) + 0.5 + detail::kSlack); }
// The smallest whole number not below v.
inline double ceilWhole(double v) { return std::ceil(detail::bounded(v) - detail::kSlack); }

// A yuan amount of the tariff (whole, half or tenth yuan) in tenths, the nearest tenth
// (halves away from zero, as llround).
inline Tenths tenthsOf(double yuan) {
    const double t = detail::bounded(yuan) * 10;
    return static_cast<Tenths>(t < 0 ? t - 0.5 : t + 0.5);
}
// The whole yuan of an amount, the fraction dropped toward zero, in tenths.
constexpr Tenths wholeTenths(Tenths t) { return t / 10 * 10; }
// Tenths as yuan, for the reference values that the row keeps as numbers.
constexpr double yuanOf(Tenths t) { return static_cast<double>(t) / 10; }

// Room for the longest amount text (amounts are bounded: see detail::kLargest).
inline constexpr std::size_t kAmountChars = 24;

// Writes the text of a Shown or OneDecimal amount ending at `end`, backwards ("%d" when
// whole and Shown, else one decimal); returns its first character.
inline char* amountBackwards(char* end, const Fare& fare) {
    const Tenths t = fare.tenths;
    // Built from the magnitude: the most negative value cannot arise, amounts are bounded.
    Tenths magnitude = t < 0 ? -t : t;
    char* p = end;
    if (fare.form == FareForm::OneDecimal || magnitude % 10 != 0) {
        *--p = static_cast<char>('0' + magnitude % 10);
        *--p = '.';
    }
    magnitude /= 10;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (t < 0) *--p = '-';
    return p;
}

// The text of one amount ("" for Unpriced), and of one of the eleven fields of a set: an
// amount is written into `scratch` (which keeps its capacity from text to text) and the
// view points there; "－" and "" are constants.
std::string_view fareText(const Fare& fare, std::string& scratch);
std::string_view fareText(const FareSet& set, FareField field, std::string& scratch);

// "－", the mark of a class the train does not carry (GB2312).
const std::string& noFareText();

} // namespace mocheng::fare
