// The lowest fare of a leg, read from the row's fare set: a seat when the leg has one,
// else a berth, as the amounts the row's texts show.

#include "journey/journey_rows.h"

#include <gtest/gtest.h>

#include <optional>

namespace mocheng::journey::testing {
namespace {

using fare::FareSet;
using fare::noFare;
using fare::oneDecimalFare;
using fare::shownFare;

struct LowestCase {
    const char* name;
    FareSet fares;
    std::optional<double> lowest;
};

FareSet seats(fare::Fare hard, fare::Fare soft, fare::Fare first, fare::Fare second) {
    FareSet f;
    f.hardSeat = hard;
    f.softSeat = soft;
    f.firstClass = first;
    f.secondClass = second;
    return f;
}

FareSet withBerths(FareSet f, std::array<fare::Fare, 3> hard, std::array<fare::Fare, 2> soft, bool shown = true) {
    f.hardBerths = hard;
    f.softBerths = soft;
    f.hardSleeper = f.softSleeper = shown;
    return f;
}

const FareSet kNoSeat = seats(noFare(), noFare(), noFare(), noFare());

const LowestCase kCases[] = {
    {"cheapestSeat", seats(noFare(), shownFare(750), noFare(), shownFare(1170)), 75},
    {"seatBeforeACheaperBerth",
     withBerths(seats(shownFare(485), noFare(), noFare(), noFare()), {shownFare(300), shownFare(310), shownFare(320)},
                {shownFare(400), shownFare(410)}),
     48.5},
    {"berthWhenNoSeat",
     withBerths(kNoSeat, {shownFare(890), shownFare(910), shownFare(940)}, {shownFare(1340), shownFare(1390)}), 89},
    // A sleeper column of "－" still has its berths' amounts.
    {"berthOfAColumnNotShown",
     withBerths(kNoSeat, {shownFare(880), shownFare(900), shownFare(930)}, {noFare(), noFare()}, false), 88},
    {"oneDecimalBerth",
     withBerths(kNoSeat, {oneDecimalFare(100), oneDecimalFare(105), oneDecimalFare(110)}, {noFare(), noFare()}), 10},
    {"amountsNotAboveZeroAreNone",
     withBerths(seats(shownFare(0), noFare(), noFare(), noFare()), {shownFare(-5), shownFare(0), noFare()},
                {shownFare(0), shownFare(-20)}),
     std::nullopt},
    {"unpricedIsNone", FareSet{}, std::nullopt},
    // Beyond 2^53 tenths (damaged data) the amount is the one its text reads as, not the
    // quotient of a rounded integer (900719925474099.6).
    {"hugeAmountAsItsText", seats(shownFare(9007199254740995), noFare(), noFare(), noFare()), 900719925474099.5},
};

class LowestFare : public ::testing::TestWithParam<LowestCase> {};

TEST_P(LowestFare, OfTheRowsFares) {
    query::ResultRow r;
    r.setFares(GetParam().fares);
    EXPECT_EQ(lowestFare(r), GetParam().lowest);
}

INSTANTIATE_TEST_SUITE_P(Fares, LowestFare, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mocheng::journey::testing
