#include "fare/fare_text.h"

#include "text/gb2312.h"

#include <cmath>

namespace mocheng::fare {
namespace {

// Far below the tenth of a yuan that is the finest step of any amount.
constexpr double kSlack = 1e-7;
// Amounts of damaged data must not overflow the integer conversion.
constexpr double kLargest = 1e15;

double bounded(double v) {
    if (!(v == v)) return 0; // NaN
    if (v > kLargest) return kLargest;
    if (v < -kLargest) return -kLargest;
    return v;
}

// Appends the decimal digits of n >= 0.
void appendDigits(std::string& out, Tenths n) {
    char digits[24];
    char* p = digits + sizeof digits;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    out.append(p, digits + sizeof digits);
}

void appendAmount(std::string& out, const Fare& fare) {
    const Tenths t = fare.tenths;
    // Built from the magnitude: the most negative value cannot arise, amounts are bounded.
    const Tenths magnitude = t < 0 ? -t : t;
    if (t < 0) out += '-';
    appendDigits(out, magnitude / 10);
    if (fare.form == FareForm::OneDecimal || magnitude % 10 != 0) {
        out += '.';
        out += static_cast<char>('0' + magnitude % 10);
    }
}

} // namespace

double roundHalfUp(double v) { return std::floor(bounded(v) + 0.5 + kSlack); }

double ceilWhole(double v) { return std::ceil(bounded(v) - kSlack); }

double dropFraction(double v) {
    v = bounded(v);
    return v >= 0 ? std::floor(v + kSlack) : std::ceil(v - kSlack);
}

Tenths tenthsOf(double yuan) { return std::llround(bounded(yuan) * 10); }

std::string_view fareText(const Fare& fare, std::string& scratch) {
    switch (fare.form) {
    case FareForm::Unpriced: return {};
    case FareForm::NoFare: return noFareText();
    case FareForm::Shown:
    case FareForm::OneDecimal: break;
    }
    scratch.clear();
    appendAmount(scratch, fare);
    return scratch;
}

std::string_view fareText(const FareSet& set, FareField field, std::string& scratch) {
    const auto joined = [&](bool shown, const auto& berths) -> std::string_view {
        if (!shown) return noFareText();
        scratch.clear();
        for (std::size_t b = 0; b < berths.size(); ++b) {
            if (b > 0) scratch += '/';
            appendAmount(scratch, berths[b]);
        }
        return scratch;
    };
    switch (field) {
    case FareField::HardSeat: return fareText(set.hardSeat, scratch);
    case FareField::SoftSeat: return fareText(set.softSeat, scratch);
    case FareField::FirstClass: return fareText(set.firstClass, scratch);
    case FareField::SecondClass: return fareText(set.secondClass, scratch);
    case FareField::HardSleeper: return joined(set.hardSleeper, set.hardBerths);
    case FareField::HardSleeperUpper: return fareText(set.hardBerths[0], scratch);
    case FareField::HardSleeperMiddle: return fareText(set.hardBerths[1], scratch);
    case FareField::HardSleeperLower: return fareText(set.hardBerths[2], scratch);
    case FareField::SoftSleeper: return joined(set.softSleeper, set.softBerths);
    case FareField::SoftSleeperUpper: return fareText(set.softBerths[0], scratch);
    case FareField::SoftSleeperLower: return fareText(set.softBerths[1], scratch);
    }
    return {};
}

const std::string& noFareText() {
    static const std::string dash = text::gb("－");
    return dash;
}

} // namespace mocheng::fare
