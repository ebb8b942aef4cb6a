/*
 * Answers two kinds of fare question from record tables: what a line's scale charges at a
 * distance, and what one train charges between two stations. Scale lookups find the scale's range
 * in an index table and search its bands by halving. Train lookups take a record range from the
 * train or the departure station and copy matching fares, either by walking the range or through
 * FareTableIndex. The set passed in is both input and output: a lookup changes only the amounts it
 * owns, so the order of calls decides which ones survive.
 */
#include "fare/special_tables.h"

#include "base/dates.h"
#include "data/record.h"
#include "fare/fare_dates.h"

#include <algorithm>

namespace mocheng::fare {
namespace {

using data::BandAmount;
using data::field;
using data::numberField;
using data::Table;
using data::TableFare;

// Index ranges from records are walked only inside their table, whatever they say.
long long lastInside(const data::TimetableDb& db, Table table, long long last) {
    // An end of 500 in a table of 200 records becomes 199. An empty table gives -1, so a walk that
    // starts at 0 does not run at all.
    return std::min<long long>(last, db.recordCount(table) - 1L);
}

// The band is a view of the record text, not a copy, and it holds a record only when found is
// true.
struct BandSearch {
    bool found = false;
    std::string_view band;
};

// The scale is found by a plain walk, the band by halving. The halving relies on the bands of one
// scale standing together in ascending order of kilometres without overlap.
BandSearch findBand(const data::TimetableDb& db, int km, std::string_view scale) {
    namespace I = data::FareBandIndexLayout;
    namespace B = data::FareBandsLayout;
    const int scales = db.recordCount(Table::FareBandIndex);
    for (int i = 0; i < scales; ++i) {
        const std::string_view index = db.readRecord(Table::FareBandIndex, i);
        if (field(index, I::scaleCode) != scale) continue;
        long long lo = numberField(index, I::firstBand);
        long long hi = numberField(index, I::lastBand);
        // With bands 101-200, 201-300 and 301-400 at records 10 to 12, 350 km tries record 11,
        // sees that it ends at 300, moves lo to 12 and hits. A distance in a gap or past the last
        // band closes the range and ends as not found.
        while (lo <= hi) {
            const long long mid = lo + (hi - lo) / 2;
            const std::string_view band = db.readRecord(Table::FareBands, mid);
            const int from = numberField(band, B::fromKm);
            const int to = numberField(band, B::toKm);
            if (from <= km && km <= to) return {true, band};
            if (to < km)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        // The first index record with the scale's code decides. A second one with the same code is
        // not tried.
        return {};
    }
    return {};
}

double bandAmount(std::string_view band, BandAmount a, std::string_view airConditioned) {
    namespace B = data::FareBandsLayout;
    // Only the exact text "0" selects the plain column; an empty text selects the air-conditioned
    // one.
    return numberField(band, airConditioned == "0" ? B::plainAmount(a) : B::airConAmount(a));
}

void fillBerths(std::string_view band, std::string_view air, TariffAmounts& set) {
    set.hardUpper = bandAmount(band, BandAmount::HardSleeperUpper, air);
    set.hardMiddle = bandAmount(band, BandAmount::HardSleeperMiddle, air);
    set.hardLower = bandAmount(band, BandAmount::HardSleeperLower, air);
    set.softUpper = bandAmount(band, BandAmount::SoftSleeperUpper, air);
    set.softLower = bandAmount(band, BandAmount::SoftSleeperLower, air);
}

// The nine amounts that the train tables supply (all but express and airCon).
void clearTableAmounts(TariffAmounts& set) {
    // Express and airCon are left alone because the train tables have no fields for them. Callers
    // clear only when no record was copied, so this removes what the set held before the lookup.
    set.hardSeat = set.softSeat = set.secondClass = set.firstClass = 0;
    set.hardUpper = set.hardMiddle = set.hardLower = set.softUpper = set.softLower = 0;
}

// StationFares and KeyedFares records share the layout of their nine amounts.
double tableFare(std::string_view record, TableFare f) {
    // The number stays in tenths although the type is double: 1285 stands for 128.5 yuan. It must
    // not be mixed with the yuan amounts of a scale or the general tariff.
    return numberField(record, data::StationFaresLayout::fare(f));
}

// Both seat amounts are copied under any scope, the others only under the letters tested here.
// What the scope leaves out keeps its earlier value, so a 'z' record followed by an 'O' record
// ends with the seats and second class of the latter and everything else of the former.
void fillFromRule(std::string_view record, char scope, TariffAmounts& set) {
    set.hardSeat = tableFare(record, TableFare::HardSeat);
    set.softSeat = tableFare(record, TableFare::SoftSeat);
    if (scope == 'z' || scope == 'O') set.secondClass = tableFare(record, TableFare::SecondClass);
    if (scope == 'z' || scope == 'M') set.firstClass = tableFare(record, TableFare::FirstClass);
    if (scope == 'z' || scope == '3') {
        set.hardUpper = tableFare(record, TableFare::HardSleeperUpper);
        set.hardMiddle = tableFare(record, TableFare::HardSleeperMiddle);
        set.hardLower = tableFare(record, TableFare::HardSleeperLower);
    }
    if (scope == 'z' || scope == '4' || scope == '6' || scope == 'A') {
        set.softUpper = tableFare(record, TableFare::SoftSleeperUpper);
        set.softLower = tableFare(record, TableFare::SoftSleeperLower);
    }
}

// True when the rule's day mask marks the cycle day of `origin`. A cycle of 0 or one that
// is no number gives no cycle day: such a rule counts on every day of its dates.
bool ruleAppliesOn(std::string_view rule, std::chrono::sys_days origin) {
    namespace R = data::TrainFareRulesLayout;
    const int cycle = numberField(rule, R::cycleDays);
    if (cycle <= 0) return true;
    // A rule with a cycle but an unreadable start date has no day to count from, so it does not
    // apply.
    const auto start = base::parseCompactDate(field(rule, R::startDate));
    if (!start) return false;
    // With a cycle of 7, an origin 9 days after the start is cycle day 2, which is bit 2 of the
    // mask. The caller has already checked that the start is not after the origin; a negative day
    // would make the shift below undefined.
    const long long day = (origin - *start).count() % cycle;
    const long long mask = data::toNumber64(field(rule, R::dayMask));
    // The mask is a signed 64-bit number, so bits 0 to 62 are usable. Days from 63 on, possible
    // only with cycles longer than 63, count as unmarked.
    if (mask < 0 || day >= 63) return false;
    return (mask >> day) & 1;
}

// NoRange means that the departure station has no keyed fares at all, and it ends the whole rule
// walk. Scanned says only that the records were looked at; whether one matched is told by the
// separate found flag.
enum class KeyedScan {
    NoRange,
    Scanned
};

// Fills the set from every KeyedFares record of the departure station that goes to the
// arrival station under `key`.
KeyedScan scanKeyedFares(const data::TimetableDb& db, std::string_view departureStation,
                         std::string_view arrivalStation, std::string_view key, char scope, TariffAmounts& set,
                         bool& found) {
    namespace S = data::StationsLayout;
    namespace K = data::KeyedFaresLayout;
    // The station index text is also the record number in Stations.
    const std::string_view station = db.readRecord(Table::Stations, data::toNumber(departureStation));
    const int first = numberField(station, S::keyedFaresFirst);
    const int last = numberField(station, S::keyedFaresLast);
    if (first == data::kNoneNumber6 || last == data::kNoneNumber6) return KeyedScan::NoRange;
    const long long end = lastInside(db, Table::KeyedFares, last);
    for (long long i = std::max(first, 0); i <= end; ++i) {
        const std::string_view record = db.readRecord(Table::KeyedFares, i);
        // The walk goes on after a match, so with several matching records the last one wins for
        // the amounts that the scope covers.
        if (field(record, K::arrivalStation) == arrivalStation && field(record, K::fareKey) == key) {
            fillFromRule(record, scope, set);
            found = true;
        }
    }
    return KeyedScan::Scanned;
}

// The same through the index.
KeyedScan indexedKeyedFares(const data::TimetableDb& db, FareTableIndex& index, std::string_view departureStation,
                            std::string_view arrivalStation, std::string_view key, char scope, TariffAmounts& set,
                            bool& found) {
    const FareTableIndex::KeyedMatches m = index.keyedFares(db, departureStation, arrivalStation, key);
    if (!m.hasRange) return KeyedScan::NoRange;
    // Later records overwrite earlier ones here too, so the index must list them in table order to
    // give the same result as the walk.
    for (const std::int32_t i : m.records) {
        fillFromRule(db.readRecord(Table::KeyedFares, i), scope, set);
        found = true;
    }
    return KeyedScan::Scanned;
}

// The rule walk of lookupRuleFares; `scan` fills from the keyed fares of one rule's key.
template <class Scan>
bool ruleFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view trainIndex,
               std::chrono::sys_days originDate, Scan scan) {
    namespace T = data::TrainsLayout;
    namespace R = data::TrainFareRulesLayout;
    const std::string_view train = db.readRecord(Table::Trains, data::toNumber(trainIndex));
    const int first = numberField(train, T::fareRuleFirst);
    const int last = numberField(train, T::fareRuleLast);
    if (first == data::kNoneNumber5 || last == data::kNoneNumber5) return false;

    const base::DateText originText = base::compactDate(originDate);
    // Dates are compared as texts, which is right only while both sides are written year first and
    // at the same width. The view points into originText, which therefore has to stay alive
    // through the loop.
    const std::string_view origin = originText;
    bool found = false;
    const long long end = lastInside(db, Table::TrainFareRules, last);
    for (long long i = std::max(first, 0); i <= end; ++i) {
        const std::string_view rule = db.readRecord(Table::TrainFareRules, i);
        const std::string_view start = field(rule, R::startDate);
        const std::string_view scopeText = field(rule, R::classScope);
        // A blank scope matches none of the letters in fillFromRule, so such a rule supplies the
        // two seat amounts only. The test also keeps front() from being called on an empty view.
        const char scope = scopeText.empty() ? ' ' : scopeText.front();
        const std::string_view key = field(rule, R::fareKey);

        // This depends on rules standing in order of start date. It also catches a gap: if one
        // rule covers days 1 to 10 and the next 20 to 30, an origin on day 15 takes the amounts of
        // the second.
        if (std::string_view(origin) < start && !found) {
            // Before the first rule: its amounts hold, whatever its days.
            if (scan(key, scope, found) == KeyedScan::NoRange) return false;
            // The walk ends even if the scan matched no record. found is then still false, and the
            // set is cleared below.
            break;
        }
        if (start <= origin && std::string_view(origin) <= field(rule, R::endDate) && ruleAppliesOn(rule, originDate)) {
            // A later rule that applies overwrites what an earlier one filled.
            if (scan(key, scope, found) == KeyedScan::NoRange) return false;
        }
    }
    if (found) return true;
    clearTableAmounts(set);
    return false;
}

// Station fares carry no class scope, so all nine amounts are replaced, zeros included.
void fillStationFare(std::string_view record, TariffAmounts& set) {
    set.hardSeat = tableFare(record, TableFare::HardSeat);
    set.softSeat = tableFare(record, TableFare::SoftSeat);
    set.secondClass = tableFare(record, TableFare::SecondClass);
    set.firstClass = tableFare(record, TableFare::FirstClass);
    set.hardUpper = tableFare(record, TableFare::HardSleeperUpper);
    set.hardMiddle = tableFare(record, TableFare::HardSleeperMiddle);
    set.hardLower = tableFare(record, TableFare::HardSleeperLower);
    set.softUpper = tableFare(record, TableFare::SoftSleeperUpper);
    set.softLower = tableFare(record, TableFare::SoftSleeperLower);
}

} // namespace

// Scale amounts are whole yuan, unlike those of the train tables. First and second class have no
// part in a scale and keep the caller's values.
bool lookupScaleBand(const data::TimetableDb& db, TariffAmounts& set, int km, std::string_view scale,
                     std::string_view airConditioned) {
    const BandSearch s = findBand(db, km, scale);
    if (!s.found) return false;
    set.hardSeat = bandAmount(s.band, BandAmount::HardSeat, airConditioned);
    set.softSeat = bandAmount(s.band, BandAmount::SoftSeat, airConditioned);
    set.express = bandAmount(s.band, BandAmount::Express, airConditioned);
    fillBerths(s.band, airConditioned, set);
    set.airCon = bandAmount(s.band, BandAmount::AirConditioning, airConditioned);
    return true;
}

// Meant to follow lookupScaleBand: seats, express and airCon stay those of the real distance while
// the berths may come from another. A 250 km journey can so have 250 km seats and 400 km berths.
bool lookupScaleBerths(const data::TimetableDb& db, TariffAmounts& set, int km, std::string_view scale,
                       std::string_view airConditioned) {
    const BandSearch s = findBand(db, km, scale);
    if (!s.found) return false;
    fillBerths(s.band, airConditioned, set);
    return true;
}

bool lookupRuleFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                     std::string_view arrivalStation, std::string_view trainIndex, std::chrono::sys_days originDate) {
    // Both overloads share the rule walk and differ only in how the fares of one key are found.
    // The lambda writes straight into the caller's set.
    return ruleFares(db, set, trainIndex, originDate, [&](std::string_view key, char scope, bool& found) {
        return scanKeyedFares(db, departureStation, arrivalStation, key, scope, set, found);
    });
}

bool lookupRuleFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                     std::string_view arrivalStation, std::string_view trainIndex, std::chrono::sys_days originDate,
                     FareTableIndex& index) {
    return ruleFares(db, set, trainIndex, originDate, [&](std::string_view key, char scope, bool& found) {
        return indexedKeyedFares(db, index, departureStation, arrivalStation, key, scope, set, found);
    });
}

bool lookupStationFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                        std::string_view arrivalStation, std::string_view trainIndex) {
    namespace S = data::StationsLayout;
    namespace F = data::StationFaresLayout;
    const std::string_view station = db.readRecord(Table::Stations, data::toNumber(departureStation));
    const int first = numberField(station, S::stationFaresFirst);
    const int last = numberField(station, S::stationFaresLast);
    if (first != data::kNoneNumber6 && last != data::kNoneNumber6 && last >= first) {
        const long long end = lastInside(db, Table::StationFares, last);
        for (long long i = std::max(first, 0); i <= end; ++i) {
            const std::string_view record = db.readRecord(Table::StationFares, i);
            // The first record that matches both station and train wins, whereas among keyed fares
            // the last one does.
            if (field(record, F::arrivalStation) != arrivalStation || field(record, F::trainIndex) != trainIndex)
                continue;
            fillStationFare(record, set);
            return true;
        }
    }
    // Reached also when the station has no range, so unlike the rule lookup this one clears the
    // set on every failure.
    clearTableAmounts(set);
    return false;
}

bool lookupStationFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                        std::string_view arrivalStation, std::string_view trainIndex, FareTableIndex& index) {
    const long long record = index.firstStationFare(db, departureStation, arrivalStation, trainIndex);
    // Record 0 is a valid match; only a negative number means none.
    if (record >= 0) {
        fillStationFare(db.readRecord(Table::StationFares, record), set);
        return true;
    }
    clearTableAmounts(set);
    return false;
}

} // namespace mocheng::fare
