/*
 * Turns priced fares into display text on request. Single amounts go through amountText and
 * sleeper columns through writeJoined, both formatting into the caller's scratch string. A
 * returned view may point there, so use or copy it before the same scratch serves another text.
 */
#include "fare/fare_text.h"

#include "text/gb2312.h"

namespace mocheng::fare {
namespace {

// The berths joined by "/", written backwards from the last.
template <std::size_t N>
void writeJoined(std::string& out, const std::array<Fare, N>& berths) {
    char text[N * kAmountChars];
    char* end = text + sizeof text;
    char* p = end;
    // Last berth first, because amountBackwards fills leftward from the pointer it is given; Shown
    // tenths 950, 1005, 1100 give "95/100.5/110".
    for (std::size_t b = N; b-- > 0;) {
        p = amountBackwards(p, berths[b]);
        if (b > 0) *--p = '/';
    }
    out.assign(p, end);
}

// The text of one amount. Here rather than in fareText, which this library's position-
// independent code could not inline into the fields below.
std::string_view amountText(const Fare& fare, std::string& scratch) {
    switch (fare.form) {
    case FareForm::Unpriced: return {};
    case FareForm::NoFare: return noFareText();
    case FareForm::Shown:
    case FareForm::OneDecimal: break;
    }
    char text[kAmountChars];
    char* end = text + sizeof text;
    scratch.assign(amountBackwards(end, fare), end);
    return scratch;
}

} // namespace

std::string_view fareText(const Fare& fare, std::string& scratch) { return amountText(fare, scratch); }

std::string_view fareText(const FareSet& set, FareField field, std::string& scratch) {
    const auto joined = [&](bool shown, const auto& berths) -> std::string_view {
        // The flag alone decides on the dash: writeJoined prints each berth's tenths even when its
        // form is NoFare or Unpriced.
        if (!shown) return noFareText();
        writeJoined(scratch, berths);
        return scratch;
    };
    switch (field) {
    case FareField::HardSeat: return amountText(set.hardSeat, scratch);
    case FareField::SoftSeat: return amountText(set.softSeat, scratch);
    case FareField::FirstClass: return amountText(set.firstClass, scratch);
    case FareField::SecondClass: return amountText(set.secondClass, scratch);
    case FareField::HardSleeper: return joined(set.hardSleeper, set.hardBerths);
    case FareField::HardSleeperUpper: return amountText(set.hardBerths[0], scratch);
    case FareField::HardSleeperMiddle: return amountText(set.hardBerths[1], scratch);
    case FareField::HardSleeperLower: return amountText(set.hardBerths[2], scratch);
    case FareField::SoftSleeper: return joined(set.softSleeper, set.softBerths);
    case FareField::SoftSleeperUpper: return amountText(set.softBerths[0], scratch);
    case FareField::SoftSleeperLower: return amountText(set.softBerths[1], scratch);
    }
    // Reached only by a value outside the enumerators; the text is then empty.
    return {};
}

const std::string& noFareText() {
    // Static because callers hand out views into this string, which would dangle if it were an
    // ordinary local.
    static const std::string dash = text::gb("－");
    return dash;
}

} // namespace mocheng::fare
