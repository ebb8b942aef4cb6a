// Categories priced by the general distance tariff alone: the merged main distance, a
// category priced by difference and a category priced on its own.

#include "data/record.h"
#include "data/station_lookup.h"
#include "fare/segment_parts.h"

namespace mocheng::fare {
namespace {

// Code "150" is asked as well as the line's own code, so a station listed there is exempt
// whichever line code is passed in.
bool isExemptEnd(const data::TimetableDb& db, std::string_view code, std::string_view station) {
    return data::isBerthFeeExempt(db, code, station) || data::isBerthFeeExempt(db, "150", station);
}

int tariffPercent(std::string_view text) { return data::toNumber(text); }

// Both ends by the names the row shows: the arrival name without its trailing "　".
bool isExemptJourney(const FareInput& in, std::string_view line) {
    const std::string_view from = data::stationNameOf(in.db, in.journey.fromStation);
    const std::string_view to = data::withoutFullWidthBlank(data::stationNameOf(in.db, in.journey.toStation));
    return isExemptEnd(in.db, line, from) && isExemptEnd(in.db, line, to);
}

} // namespace

// Assigns the fares of the main distance, while the segment steps add to what they find. It has to
// run before them, or it would overwrite the amounts they added.
void priceMergedDistance(FareWork& w) {
    const FareInput& in = w.in;
    FareSet& f = w.set;
    const TariffClass tc = tariffClassOf(in.train);
    const int p1 = tariffPercent(in.train.adjustPercent1(0));
    const int p2 = tariffPercent(in.train.adjustPercent2(0));
    TariffAmounts set;
    computeTariff(w.mergedKm, tc, set);

    // These parts are taken before the set may be computed again for the berths. With 500 km
    // merged and 200 km seat-only, seats and supplements stay at 500 km and only the berths use
    // 700 km.
    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    // The value holds the seat part alone and keeps its tenths; the fare adds the supplements and
    // drops the fraction. With h 45.5, e 9 and c 0 the value is 455 tenths and the fare 54 yuan.
    f.hardSeatValue = tenthsOf(h);
    f.hardSeat = shownFare(wholeTenths(tenthsOf(h + c + e)));
    const double s = percentAdjust(set.softSeat, p1, p2);
    f.softSeatValue = tenthsOf(s);
    if (tc.hasSecondClass()) {
        const double v = roundHalfUp(set.secondClass);
        // Replaces the soft seat value set above; if the train also has first class, that amount
        // replaces this one in turn.
        f.softSeatValue = tenthsOf(v);
        f.secondClass = shownFare(wholeTenths(tenthsOf(v)));
    }
    if (tc.hasFirstClass()) {
        const double v = roundHalfUp(set.firstClass);
        f.softSeatValue = tenthsOf(v);
        f.firstClass = shownFare(wholeTenths(tenthsOf(v)));
    }
    if (tc.hasSoftSeat()) f.softSeat = shownFare(wholeTenths(tenthsOf(c + s + e)));

    // Seat-only categories ("5") have their berths priced here, over the longer distance.
    if (w.seatOnlyKm > 0) computeTariff(w.seatOnlyKm + w.mergedKm, tc, set);

    double berthAmount = kBerthAmount;
    const std::string_view line = in.train.lineCode(1);
    if (isExemptLine(line) && isExemptJourney(in, line)) berthAmount = 0;

    // Kilometres still standing in categories 1 to 5. With some left, the main distance bears only
    // its share of the berth supplement.
    int otherKm = 0;
    for (int j = 1; j <= 5; ++j) otherKm += f.tariffKm[j];
    const auto berth = [&](double amount) {
        // The percentages and the share act on the supplement without the 10 yuan; the berth
        // amount, 10 or waived to 0, is put back whole. For an amount of 60 with no percentage
        // change k is 60, and a share of 0.5 would give 10 + 25 = 35.
        double k = percentAdjust(amount - kBerthAmount, p1, p2) + berthAmount;
        if (otherKm > 0) k = berthAmount + roundHalfUp(berthShare(w.mergedKm) * (k - berthAmount));
        return k;
    };
    for (int b = 0; b < 3; ++b)
        f.hardBerths[b] = shownFare(wholeTenths(tenthsOf(berth(set.*kHardBerthAmounts[b]) + c + h + e)));
    for (int b = 0; b < 2; ++b)
        f.softBerths[b] = shownFare(wholeTenths(tenthsOf(berth(set.*kSoftBerthAmounts[b]) + c + s + e)));
}

// Charges what the category adds to a 900 km journey instead of a journey of its own length. First
// and second class fares are not touched.
void addDifferenceSegment(FareWork& w, int km, int p1, int p2) {
    // The increase that the category causes on top of 900 km. Both sets hold the 10-yuan
    // berth amount, so the berth differences do not.
    constexpr double kBase = 900;
    const FareInput& in = w.in;
    FareSet& f = w.set;
    const TariffClass tc = tariffClassOf(in.train);
    TariffAmounts longer, d;
    computeTariff(km + kBase, tc, longer);
    // Starts as the 900 km tariff and becomes the difference in the loop. firstClass and
    // secondClass are not in the loop's list, so after it they are no differences and must not be
    // used as such.
    computeTariff(kBase, tc, d);
    for (double TariffAmounts::*m : {&TariffAmounts::express, &TariffAmounts::airCon, &TariffAmounts::hardSeat,
                                     &TariffAmounts::softSeat, &TariffAmounts::hardUpper, &TariffAmounts::hardMiddle,
                                     &TariffAmounts::hardLower, &TariffAmounts::softUpper, &TariffAmounts::softLower})
        d.*m = longer.*m - d.*m;
    // The lower berth never rises by less than the middle one: increases of 8 and 7 become 8 and
    // 8.
    if (d.hardLower < d.hardMiddle) d.hardLower = d.hardMiddle;

    // Up to 40 km the express part is a flat 1 yuan times the factor, without the percentages: 30
    // km at factor 2 gives 2 yuan.
    const double e = km > 40 ? percentAdjust(d.express, p1, p2) * in.expressFactor : in.expressFactor;
    double c = 0;
    if (isAirConditioned(in)) {
        c = percentAdjust(d.airCon, p1, p2);
        // An air-conditioned train pays at least 1 yuan here, even when both distances have the
        // same supplement.
        if (c <= 0) c = 1;
    }
    const double h = percentAdjust(d.hardSeat, p1, p2);
    f.hardSeatValue += tenthsOf(h);
    // Keeping the fraction can change the result: 12.5 plus 3.7 gives 16, while dropping it first
    // gives 12 + 3.7, so 15.
    addWhole(f.hardSeat, h + e + c, true);
    const double s = percentAdjust(d.softSeat, p1, p2);
    f.softSeatValue += tenthsOf(s);
    addWhole(f.softSeat, s + e + c, true);
    for (int b = 0; b < 3; ++b)
        addWhole(f.hardBerths[b], h + percentAdjust(d.*kHardBerthAmounts[b], p1, p2) + e + c, true);
    for (int b = 0; b < 2; ++b)
        addWhole(f.softBerths[b], s + percentAdjust(d.*kSoftBerthAmounts[b], p1, p2) + e + c, true);
}

// Prices the category as a journey of its own length and adds the result to the fares already in
// w.set.
void addFullSegment(FareWork& w, int km, int p1, int p2) {
    const FareInput& in = w.in;
    FareSet& f = w.set;
    const TariffClass tc = tariffClassOf(in.train);
    TariffAmounts set;
    computeTariff(km, tc, set);

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    f.hardSeatValue += tenthsOf(h);
    addWhole(f.hardSeat, h + e + c);
    const double s = percentAdjust(set.softSeat, p1, p2);
    f.softSeatValue += tenthsOf(s);
    // First and second class take neither the percentages nor the supplements.
    if (tc.hasSecondClass()) {
        const double v = roundHalfUp(set.secondClass);
        f.softSeatValue += tenthsOf(v);
        addWhole(f.secondClass, v);
    }
    if (tc.hasFirstClass()) {
        const double v = roundHalfUp(set.firstClass);
        f.softSeatValue += tenthsOf(v);
        addWhole(f.firstClass, v);
    }
    if (tc.hasSoftSeat()) addWhole(f.softSeat, s + e + c);

    // The berth supplement without the berth amount, shared by the category's length.
    const double share = berthShare(km);
    // The 10 yuan are left out because priceMergedDistance has already settled them, charged or
    // waived. An amount of 60 with no percentage change and a share of 0.5 adds 25.
    const auto berth = [&](double amount) { return roundHalfUp(share * percentAdjust(amount - kBerthAmount, p1, p2)); };
    for (int b = 0; b < 3; ++b) addWhole(f.hardBerths[b], h + berth(set.*kHardBerthAmounts[b]) + e + c, b == 1);
    for (int b = 0; b < 2; ++b) addWhole(f.softBerths[b], s + berth(set.*kSoftBerthAmounts[b]) + e + c);
}

} // namespace mocheng::fare
