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

void writeFareText(std::string& out, const Fare& fare) {
    switch (fare.form) {
    case FareForm::Unpriced: out.clear(); return;
    case FareForm::NoFare: out.assign(noFareText()); return;
    case FareForm::Shown:
    case FareForm::OneDecimal: break;
    }
    out.clear();
    appendAmount(out, fare);
}

void writeFareText(std::string& out, const FareSet& set, FareField field) {
    const auto joined = [&](bool shown, const auto& berths) {
        if (!shown) {
            out.assign(noFareText());
            return;
        }
        out.clear();
        for (std::size_t b = 0; b < berths.size(); ++b) {
            if (b > 0) out += '/';
            appendAmount(out, berths[b]);
        }
    };
    switch (field) {
    case FareField::HardSeat: return writeFareText(out, set.hardSeat);
    case FareField::SoftSeat: return writeFareText(out, set.softSeat);
    case FareField::FirstClass: return writeFareText(out, set.firstClass);
    case FareField::SecondClass: return writeFareText(out, set.secondClass);
    case FareField::HardSleeper: return joined(set.hardSleeper, set.hardBerths);
    case FareField::HardSleeperUpper: return writeFareText(out, set.hardBerths[0]);
    case FareField::HardSleeperMiddle: return writeFareText(out, set.hardBerths[1]);
    case FareField::HardSleeperLower: return writeFareText(out, set.hardBerths[2]);
    case FareField::SoftSleeper: return joined(set.softSleeper, set.softBerths);
    case FareField::SoftSleeperUpper: return writeFareText(out, set.softBerths[0]);
    case FareField::SoftSleeperLower: return writeFareText(out, set.softBerths[1]);
    }
    out.clear();
}

std::string_view fareText(const Fare& fare, std::string& scratch) {
    if (fare.form == FareForm::NoFare) return noFareText();
    writeFareText(scratch, fare);
    return scratch;
}

std::string_view fareText(const FareSet& set, FareField field, std::string& scratch) {
    writeFareText(scratch, set, field);
    return scratch;
}

const std::string& noFareText() {
    static const std::string dash = text::gb("－");
    return dash;
}

} // namespace mocheng::fare
