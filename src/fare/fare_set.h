#pragma once
// What the fare engine computes for one journey: every seat class and berth in tenths of a
// yuan, each one a fare or "no fare". The row's eleven texts are written from it by
// fareText (fare_text.h).

#include <array>
#include <cstdint>

namespace mocheng::fare {

using Tenths = std::int64_t;

// How an amount stands, and so how its text is written.
enum class FareForm : std::uint8_t {
    Unpriced,   // no step priced it: an empty text
    NoFare,     // "－": a class the train does not carry, or a fare of 0 or less
    Shown,      // "%d" when whole, else one decimal
    OneDecimal, // always one decimal ("88.0"): a train-table fare, or a berth with the berth
                // amount added, where no later step wrote it again
};

struct Fare {
    FareForm form = FareForm::Unpriced;
    Tenths tenths = 0;
    bool operator==(const Fare&) const = default;
};

inline constexpr Fare noFare() { return {FareForm::NoFare, 0}; }
inline constexpr Fare shownFare(Tenths t) { return {FareForm::Shown, t}; }
inline constexpr Fare oneDecimalFare(Tenths t) { return {FareForm::OneDecimal, t}; }

struct FareSet {
    Fare hardSeat;
    Fare softSeat;
    Fare firstClass;
    Fare secondClass;
    std::array<Fare, 3> hardBerths; // upper, middle, lower
    std::array<Fare, 2> softBerths; // upper, lower
    // The sleeper columns show their berths only when the train carries the class and the
    // lower berth is above 10 yuan; else "－", while the berths keep their amounts.
    bool hardSleeper = false;
    bool softSleeper = false;
    // The reference amounts of the class levies (the hard seat, the soft seat or its
    // first- and second-class stand-ins).
    Tenths hardSeatValue = 0;
    Tenths softSeatValue = 0;
    // Kilometres per distance category as priced: the merged categories folded into 0.
    std::array<int, 7> tariffKm{};
    bool operator==(const FareSet&) const = default;
};

// The eleven fare texts of a row.
enum class FareField : std::uint8_t {
    HardSeat,
    SoftSeat,
    FirstClass,
    SecondClass,
    HardSleeper, // upper/middle/lower or "－"
    HardSleeperUpper,
    HardSleeperMiddle,
    HardSleeperLower,
    SoftSleeper, // upper/lower or "－"
    SoftSleeperUpper,
    SoftSleeperLower,
};

} // namespace mocheng::fare
