// Categories priced by the general distance tariff alone: the merged main distance, a
// category priced by difference and a category priced on its own.

#include "data/record.h"
#include "data/station_lookup.h"
#include "fare/segment_parts.h"

#include <array>

namespace mocheng::fare {
namespace {

bool isExemptEnd(const data::TimetableDb& db, std::string_view code, std::string_view station) {
    return data::isBerthFeeExempt(db, code, station) || data::isBerthFeeExempt(db, "150", station);
}

int tariffPercent(std::string_view text) { return data::toNumber(text); }

} // namespace

double FareEngine::fareDeduction(double km) {
    seatDeduction = softBerthDeduction = deductionOf(km);
    return seatDeduction;
}

void FareEngine::priceMergedDistance(FareRow& row, const FareInput& in) {
    const TariffClass tc = tariffClassOf(in.train);
    const int p1 = tariffPercent(in.train.adjustPercent1(0));
    const int p2 = tariffPercent(in.train.adjustPercent2(0));
    TariffAmounts& set = workFareSet;
    computeTariff(mergedKm, tc, set);

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    row.hardSeatValue = h;
    row.fareHardSeat = wholeText(h + c + e);
    const double s = percentAdjust(set.softSeat, p1, p2);
    row.softSeatValue = s;
    if (tc.hasSecondClass()) {
        const double v = roundHalfUp(set.secondClass);
        row.softSeatValue = v;
        row.fareSecondClass = wholeText(v);
    }
    if (tc.hasFirstClass()) {
        const double v = roundHalfUp(set.firstClass);
        row.softSeatValue = v;
        row.fareFirstClass = wholeText(v);
    }
    if (tc.hasSoftSeat()) row.fareSoftSeat = wholeText(c + s + e);

    // Seat-only categories ("5") have their berths priced here, over the longer distance.
    if (seatOnlyKm > 0) computeTariff(seatOnlyKm + mergedKm, tc, set);

    double berthAmount = kBerthAmount;
    const std::string_view line = in.train.lineCode(1);
    if (isExemptLine(line) && isExemptEnd(in.db, line, row.fromStation) && isExemptEnd(in.db, line, row.toStation))
        berthAmount = 0;

    int otherKm = 0;
    for (int j = 1; j <= 5; ++j) otherKm += row.tariffKm[j];
    const auto berth = [&](double amount) {
        double k = percentAdjust(amount - kBerthAmount, p1, p2) + berthAmount;
        if (otherKm > 0) k = berthAmount + roundHalfUp(berthShare(mergedKm) * (k - berthAmount));
        return k;
    };
    for (int b = 0; b < 3; ++b) row.*kHardBerths[b] = wholeText(berth(set.*kHardBerthAmounts[b]) + c + h + e);
    for (int b = 0; b < 2; ++b) row.*kSoftBerths[b] = wholeText(berth(set.*kSoftBerthAmounts[b]) + c + s + e);
}

void FareEngine::addDifferenceSegment(FareRow& row, const FareInput& in, int km, int p1, int p2) {
    // The increase that the category causes on top of 900 km. Both sets hold the 10-yuan
    // berth amount, so the berth differences do not.
    constexpr double kBase = 900;
    const TariffClass tc = tariffClassOf(in.train);
    TariffAmounts longer = workFareSet;
    computeTariff(km + kBase, tc, longer);
    TariffAmounts& d = workFareSet;
    computeTariff(kBase, tc, d);
    for (double TariffAmounts::*m : {&TariffAmounts::express, &TariffAmounts::airCon, &TariffAmounts::hardSeat,
                                     &TariffAmounts::softSeat, &TariffAmounts::hardUpper, &TariffAmounts::hardMiddle,
                                     &TariffAmounts::hardLower, &TariffAmounts::softUpper, &TariffAmounts::softLower})
        d.*m = longer.*m - d.*m;
    if (d.hardLower < d.hardMiddle) d.hardLower = d.hardMiddle;

    const double e = km > 40 ? percentAdjust(d.express, p1, p2) * in.expressFactor : in.expressFactor;
    double c = 0;
    if (isAirConditioned(in)) {
        c = percentAdjust(d.airCon, p1, p2);
        if (c <= 0) c = 1;
    }
    const double h = percentAdjust(d.hardSeat, p1, p2);
    row.hardSeatValue += h;
    addToFieldExact(row.fareHardSeat, h + e + c);
    const double s = percentAdjust(d.softSeat, p1, p2);
    row.softSeatValue += s;
    addToFieldExact(row.fareSoftSeat, s + e + c);
    for (int b = 0; b < 3; ++b)
        addToFieldExact(row.*kHardBerths[b], h + percentAdjust(d.*kHardBerthAmounts[b], p1, p2) + e + c);
    for (int b = 0; b < 2; ++b)
        addToFieldExact(row.*kSoftBerths[b], s + percentAdjust(d.*kSoftBerthAmounts[b], p1, p2) + e + c);
}

void FareEngine::addFullSegment(FareRow& row, const FareInput& in, int km, int p1, int p2) {
    const TariffClass tc = tariffClassOf(in.train);
    TariffAmounts& set = workFareSet;
    computeTariff(km, tc, set);

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    row.hardSeatValue += h;
    addToField(row, &FareRow::fareHardSeat, h + e + c);
    const double s = percentAdjust(set.softSeat, p1, p2);
    row.softSeatValue += s;
    // First and second class take neither the percentages nor the supplements.
    if (tc.hasSecondClass()) {
        const double v = roundHalfUp(set.secondClass);
        row.softSeatValue += v;
        addToField(row, &FareRow::fareSecondClass, v);
    }
    if (tc.hasFirstClass()) {
        const double v = roundHalfUp(set.firstClass);
        row.softSeatValue += v;
        addToField(row, &FareRow::fareFirstClass, v);
    }
    if (tc.hasSoftSeat()) addToField(row, &FareRow::fareSoftSeat, s + e + c);

    // The berth supplement without the berth amount, shared by the category's length.
    const double share = berthShare(km);
    const auto berth = [&](double amount) { return roundHalfUp(share * percentAdjust(amount - kBerthAmount, p1, p2)); };
    for (int b = 0; b < 3; ++b) addToField(row, kHardBerths[b], h + berth(set.*kHardBerthAmounts[b]) + e + c);
    for (int b = 0; b < 2; ++b) addToField(row, kSoftBerths[b], s + berth(set.*kSoftBerthAmounts[b]) + e + c);
}

} // namespace mocheng::fare
