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

void addLineSegment(FareWork& w, int km, int p1, int p2, std::string_view scale) {
    const FareInput& in = w.in;
    FareSet& f = w.set;
    const TariffClass tc = tariffClassOf(in.train);
    const std::string_view air = in.train.airConditioned();
    TariffAmounts set;
    if (!lookupScaleBand(in.db, set, km, scale, air)) computeTariff(km, tc, set);
    if (!isExemptLine(scale)) {
        const int berthKm = w.tariffKmSum < kShortestBerthKm ? kShortestBerthKm : km;
        // Without a band for the berth distance the whole set, seats included, comes from
        // the general tariff at that distance.
        if (!lookupScaleBerths(in.db, set, berthKm, scale, air)) computeTariff(berthKm, tc, set);
    }

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    f.hardSeatValue += tenthsOf(h);
    addWhole(f.hardSeat, h + e + c);
    const double s = percentAdjust(set.softSeat, p1, p2);
    f.softSeatValue += tenthsOf(s);
    addWhole(f.softSeat, s + e + c);
    // Scale berths are taken whole, berth amount included.
    for (int b = 0; b < 3; ++b)
        addWhole(f.hardBerths[b], h + percentAdjust(set.*kHardBerthAmounts[b], p1, p2) + e + c, b == 1);
    for (int b = 0; b < 2; ++b) addWhole(f.softBerths[b], s + percentAdjust(set.*kSoftBerthAmounts[b], p1, p2) + e + c);
}

void addLineSeatSegment(FareWork& w, int km, int p1, int p2, std::string_view scale) {
    const FareInput& in = w.in;
    FareSet& f = w.set;
    TariffAmounts set;
    if (!lookupScaleBand(in.db, set, km, scale, in.train.airConditioned()))
        computeTariff(km, tariffClassOf(in.train), set);

    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    const double s = percentAdjust(set.softSeat, p1, p2);
    addWhole(f.hardSeat, h + e + c);
    addWhole(f.softSeat, s + e + c);
    // Only the seat part: the berth supplement of this stretch is priced with the merged
    // main distance.
    for (int b = 0; b < 3; ++b) addWhole(f.hardBerths[b], h + e + c, b == 1);
    for (Fare& berth : f.softBerths) addWhole(berth, s + e + c);
}

void addTrainTableSegment(FareWork& w, int km, int p1, int p2) {
    const FareInput& in = w.in;
    FareSet& f = w.set;
    const std::string_view from = in.journey.fromStation;
    const std::string_view to = in.journey.toStation;
    const std::string_view train = in.journey.trainIndex;
    const TariffClass tc = tariffClassOf(in.train);

    // A rule of one class scope fills only some amounts; the rest stay 0.
    TariffAmounts table;
    const bool found = lookupRuleFares(in.db, table, from, to, train,
                                       originDate(in.travelDate, in.journey.departureDay), w.tableIndex) ||
                       lookupStationFares(in.db, table, from, to, train, w.tableIndex);
    if (found) {
        // Whole tenths from the tables' number fields; the table fares are complete,
        // nothing is added to them.
        const auto fare = [](double tenths) { return oneDecimalFare(static_cast<Tenths>(tenths)); };
        f.hardSeat = fare(table.hardSeat);
        f.hardSeatValue = fare(table.hardSeat).tenths;
        f.softSeatValue = fare(table.softSeat).tenths;
        if (tc.hasSecondClass()) f.secondClass = fare(table.secondClass);
        if (tc.hasFirstClass()) f.firstClass = fare(table.firstClass);
        if (tc.hasSoftSeat()) f.softSeat = fare(table.softSeat);
        for (int b = 0; b < 3; ++b) f.hardBerths[b] = fare(table.*kHardBerthAmounts[b]);
        for (int b = 0; b < 2; ++b) f.softBerths[b] = fare(table.*kSoftBerthAmounts[b]);
        return;
    }

    TariffAmounts set;
    computeTariff(km, tc, set);
    const double e = expressPart(set, in, p1, p2);
    const double c = airConPart(set, in, p1, p2);
    const double h = percentAdjust(set.hardSeat, p1, p2);
    const double s = percentAdjust(set.softSeat, p1, p2);
    addWhole(f.hardSeat, h + e + c);
    if (tc.hasSecondClass()) addWhole(f.secondClass, roundHalfUp(set.secondClass));
    if (tc.hasFirstClass()) addWhole(f.firstClass, roundHalfUp(set.firstClass));
    if (tc.hasSoftSeat()) addWhole(f.softSeat, s + e + c);
    for (int b = 0; b < 3; ++b)
        addWhole(f.hardBerths[b], h + percentAdjust(set.*kHardBerthAmounts[b] - kBerthAmount, p1, p2) + e + c, b == 1);
    for (int b = 0; b < 2; ++b)
        addWhole(f.softBerths[b], s + percentAdjust(set.*kSoftBerthAmounts[b] - kBerthAmount, p1, p2) + e + c);
}

namespace {

// The FareAdjustments record of the train that covers the origin day: a binary search by
// train index, then the train's neighbouring records on either side.
FareTableIndex::DatedPercents findDatedPercents(const data::TimetableDb& db, std::string_view trainIndex,
                                                std::chrono::sys_days originDay) {
    namespace A = data::FareAdjustmentsLayout;
    using data::Table;
    const int count = db.recordCount(Table::FareAdjustments);
    if (count == 0) return {};

    const auto trainOf = [&](long long i) {
        return data::field(db.readRecord(Table::FareAdjustments, i), A::trainIndex);
    };
    long long lo = 0, hi = count - 1, found = -1;
    while (lo <= hi) {
        const long long mid = lo + (hi - lo) / 2;
        const int order = trainIndex.compare(trainOf(mid));
        if (order == 0) {
            found = mid;
            break;
        }
        if (order > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (found < 0) return {};

    // The records of one train stand together; only they are looked at.
    const base::DateText originText = base::compactDate(originDay);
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
    if (applied < 0) return {};

    const std::string_view r = db.readRecord(Table::FareAdjustments, applied);
    const int all = data::numberField(r, A::percentAll);
    const bool perClass = all == 100;
    FareTableIndex::DatedPercents p;
    p.found = true;
    p.hardSeat = perClass ? data::numberField(r, A::percentHardSeat) : all;
    p.softSeat = perClass ? data::numberField(r, A::percentSoftSeat) : all;
    p.hardSleeper = perClass ? data::numberField(r, A::percentHardSleeper) : all;
    p.softSleeper = perClass ? data::numberField(r, A::percentSoftSleeper) : all;
    return p;
}

} // namespace

void applyDatedAdjustment(FareWork& w) {
    const FareInput& in = w.in;
    const std::string_view trainIndex = in.journey.trainIndex;
    const std::chrono::sys_days origin = originDate(in.travelDate, in.journey.departureDay);
    const FareTableIndex::DatedPercents p = w.tableIndex.datedPercents(
        in.db, trainIndex, origin, [&] { return findDatedPercents(in.db, trainIndex, origin); });
    if (!p.found) return;

    // An unpriced amount is a class the train does not carry: it stays so, to be shown as
    // "－" rather than as a fare of 0.
    const auto scale = [](Fare& fare, int percent) {
        if (fare.form == FareForm::Unpriced) return;
        fare = shownFare(wholeTenths(tenthsOf(roundHalfUp(yuanOf(fare.tenths) * percent / 100))));
    };
    FareSet& f = w.set;
    scale(f.hardSeat, p.hardSeat);
    scale(f.softSeat, p.softSeat);
    for (Fare& berth : f.hardBerths) scale(berth, p.hardSleeper);
    for (Fare& berth : f.softBerths) scale(berth, p.softSleeper);
}

} // namespace mocheng::fare
