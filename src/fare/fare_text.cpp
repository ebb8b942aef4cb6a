#include "fare/fare_text.h"

#include "text/gb2312.h"

namespace mocheng::fare {
namespace {

// Room for the longest amount, and for three of them joined.
constexpr std::size_t kAmountChars = 24;

// Writes the text of an amount ending at `end`, backwards; returns its first character.
char* amountBackwards(char* end, const Fare& fare) {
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

// The berths joined by "/", written backwards from the last.
template <std::size_t N>
void writeJoined(std::string& out, const std::array<Fare, N>& berths) {
    char text[N * kAmountChars];
    char* end = text + sizeof text;
    char* p = end;
    for (std::size_t b = N; b-- > 0;) {
        p = amountBackwards(p, berths[b]);
        if (b > 0) *--p = '/';
    }
    out.assign(p, end);
}

} // namespace

void writeFareText(std::string& out, const Fare& fare) {
    switch (fare.form) {
    case FareForm::Unpriced: out.clear(); return;
    case FareForm::NoFare: out.assign(noFareText()); return;
    case FareForm::Shown:
    case FareForm::OneDecimal: break;
    }
    char text[kAmountChars];
    char* end = text + sizeof text;
    out.assign(amountBackwards(end, fare), end);
}

void writeFareText(std::string& out, const FareSet& set, FareField field) {
    const auto joined = [&](bool shown, const auto& berths) {
        if (shown)
            writeJoined(out, berths);
        else
            out.assign(noFareText());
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
