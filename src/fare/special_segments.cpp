// Categories priced from the special fare tables: fare scales of special-price lines
// (codes "4" and "5"), a train's own fares (codes "7" and "8"), and the dated percentage
// adjustment of a train's fares.

#include "base/dates.h"
#include "data/record.h"
#include "fare/fare_dates.h"
#include "fare/segment_parts.h"
#include "fare/special_tables.h"

namespace mocheng::fare {
namespace {

// The scale does not know the berths of short journeys: they are priced as 400 km.
constexpr int kShortestBerthKm = 400;

} // namespace

void FareEngine::addLineSegment(FareRow& row, const FareInput& in, int km, int p1, int p2, std::string_view scale) {
    const TariffClass tc = tariffClassOf(in.train);
    const std::string_view air = in.train.airConditioned();
    TariffAmounts& set = workFareSet;
    if (!lookupScaleBand(in.db, set, km, scale, air)) computeTariff(km, tc, set);
    if (!isExemptLine(scale)) {
        const int berthKm = row.tariffKmSum < kShortestBerthKm ? kShortestBerthKm : km;
        // Without a band for the berth distance the whole set, seats included, comes from
        // the general tariff at that distance.
        if (!lookupScaleBerths(in.db, set, berthKm, scale, air)) computeTariff(berthKm, tc, set);
    }

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    row.hardSeatValue += h;
    addToField(row, &FareRow::fareHardSeat, h + e + c);
    const double s = percentAdjust(set.softSeat, p1, p2);
    row.softSeatValue += s;
    addToField(row, &FareRow::fareSoftSeat, s + e + c);
    // Scale berths are taken whole, berth amount included.
    for (int b = 0; b < 3; ++b)
        addToField(row, kHardBerths[b], h + percentAdjust(set.*kHardBerthAmounts[b], p1, p2) + e + c);
    for (int b = 0; b < 2; ++b)
        addToField(row, kSoftBerths[b], s + percentAdjust(set.*kSoftBerthAmounts[b], p1, p2) + e + c);
}

void FareEngine::addLineSeatSegment(FareRow& row, const FareInput& in, int km, int p1, int p2, std::string_view scale) {
    TariffAmounts& set = workFareSet;
    if (!lookupScaleBand(in.db, set, km, scale, in.train.airConditioned()))
        computeTariff(km, tariffClassOf(in.train), set);

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    const double s = percentAdjust(set.softSeat, p1, p2);
    addToField(row, &FareRow::fareHardSeat, h + e + c);
    addToField(row, &FareRow::fareSoftSeat, s + e + c);
    // Only the seat part: the berth supplement of this stretch is priced with the merged
    // main distance.
    for (auto f : kHardBerths) addToField(row, f, h + e + c);
    for (auto f : kSoftBerths) addToField(row, f, s + e + c);
}

void FareEngine::addTrainTableSegment(FareRow& row, const FareInput& in, int km, int p1, int p2) {
    const std::string_view from = in.departureStop.stationIndex;
    const std::string_view to = in.arrivalStop.stationIndex;
    const std::string_view train = in.departureStop.trainIndex;
    const TariffClass tc = tariffClassOf(in.train);

    // A set of its own: a rule of one class scope fills only some amounts, and the rest
    // must not be what an earlier row left in the working set.
    TariffAmounts table;
    const bool found = lookupRuleFares(in.db, table, from, to, train,
                                       originDate(in.travelDate, in.departureStop.dayOffset), tableIndex) ||
                       lookupStationFares(in.db, table, from, to, train, tableIndex);
    if (found) {
        // Tenths of a yuan; the table fares are complete, nothing is added to them.
        const auto yuan = [](double tenths) { return tenths / 10; };
        row.fareHardSeat = oneDecimalText(yuan(table.hardSeat));
        row.hardSeatValue = yuan(table.hardSeat);
        row.softSeatValue = yuan(table.softSeat);
        if (tc.hasSecondClass()) row.fareSecondClass = oneDecimalText(yuan(table.secondClass));
        if (tc.hasFirstClass()) row.fareFirstClass = oneDecimalText(yuan(table.firstClass));
        if (tc.hasSoftSeat()) row.fareSoftSeat = oneDecimalText(yuan(table.softSeat));
        for (int b = 0; b < 3; ++b) row.*kHardBerths[b] = oneDecimalText(yuan(table.*kHardBerthAmounts[b]));
        for (int b = 0; b < 2; ++b) row.*kSoftBerths[b] = oneDecimalText(yuan(table.*kSoftBerthAmounts[b]));
        return;
    }

    TariffAmounts& set = workFareSet;
    computeTariff(km, tc, set);
    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    const double s = percentAdjust(set.softSeat, p1, p2);
    addToField(row, &FareRow::fareHardSeat, h + e + c);
    if (tc.hasSecondClass()) addToField(row, &FareRow::fareSecondClass, roundHalfUp(set.secondClass));
    if (tc.hasFirstClass()) addToField(row, &FareRow::fareFirstClass, roundHalfUp(set.firstClass));
    if (tc.hasSoftSeat()) addToField(row, &FareRow::fareSoftSeat, s + e + c);
    for (int b = 0; b < 3; ++b)
        addToField(row, kHardBerths[b], h + percentAdjust(set.*kHardBerthAmounts[b] - kBerthAmount, p1, p2) + e + c);
    for (int b = 0; b < 2; ++b)
        addToField(row, kSoftBerths[b], s + percentAdjust(set.*kSoftBerthAmounts[b] - kBerthAmount, p1, p2) + e + c);
}

void FareEngine::applyDatedAdjustment(FareRow& row, const FareInput& in, std::string_view trainIndex) {
    namespace A = data::FareAdjustmentsLayout;
    using data::Table;
    const data::TimetableDb& db = in.db;
    const int count = db.recordCount(Table::FareAdjustments);
    if (count == 0) return;

    const auto trainOf = [&](long long i) {
        return data::field(db.readRecord(Table::FareAdjustments, i), A::trainIndex);
    };
    long long lo = 0, hi = count - 1, found = -1;
    while (lo <= hi) {
        const long long mid = lo + (hi - lo) / 2;
        const std::string_view t = trainOf(mid);
        if (trainIndex == t) {
            found = mid;
            break;
        }
        if (trainIndex > t)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (found < 0) return;

    // The records of one train stand together; only they are looked at.
    const base::DateText originText = base::compactDate(originDate(in.travelDate, in.departureStop.dayOffset));
    const std::string_view origin = originText;
    const auto covers = [&](long long i) {
        const std::string_view r = db.readRecord(Table::FareAdjustments, i);
        return data::field(r, A::startDate) <= origin && std::string_view(origin) <= data::field(r, A::endDate);
    };
    long long applied = -1;
    for (long long i = found; i < count && trainOf(i) == trainIndex && applied < 0; ++i)
        if (covers(i)) applied = i;
    for (long long i = found; i >= 0 && trainOf(i) == trainIndex && applied < 0; --i)
        if (covers(i)) applied = i;
    if (applied < 0) return;

    const std::string_view r = db.readRecord(Table::FareAdjustments, applied);
    const int all = data::numberField(r, A::percentAll);
    const bool perClass = all == 100;
    const int hardSeat = perClass ? data::numberField(r, A::percentHardSeat) : all;
    const int softSeat = perClass ? data::numberField(r, A::percentSoftSeat) : all;
    const int hardSleeper = perClass ? data::numberField(r, A::percentHardSleeper) : all;
    const int softSleeper = perClass ? data::numberField(r, A::percentSoftSleeper) : all;

    // An empty field is a class the train does not carry: it stays empty, so that it is
    // shown as "－" rather than as a fare of 0.
    const auto scale = [](std::string& text, int percent) {
        if (text.empty()) return;
        text = wholeText(roundHalfUp(fareAmount(text) * percent / 100));
    };
    scale(row.fareHardSeat, hardSeat);
    scale(row.fareSoftSeat, softSeat);
    for (auto f : kHardBerths) scale(row.*f, hardSleeper);
    for (auto f : kSoftBerths) scale(row.*f, softSleeper);
}

} // namespace mocheng::fare
