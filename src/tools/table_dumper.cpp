/*
 * Reads an opened timetable database back into a NetworkSource, the reverse of building one. A
 * Dumper walks the tables and turns record numbers back into station names and train ids, so that
 * the result no longer depends on positions in the file. Trains are read before fares and
 * adjustments, because those look up the ids given to the trains. Ranges found in the records are
 * clamped to the table they point into, and index fields filled with nines are taken as "none".
 * Texts are copied as stored, without a change of encoding.
 */
#include "tools/table_dumper.h"

#include "base/text_rules.h"
#include "data/record.h"
#include "data/records.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace mocheng::tools {
namespace {

using base::trimmed;

using data::field;
using data::numberField;
using data::Table;

// Walks first..last of a range inside a table of `count` records, whatever the file says.
template <typename F>
void forRange(int first, int last, int count, F&& f) {
    // Clamping keeps the reads inside the table: -2..12 in a table of 10 records becomes 0..9. For
    // an empty table last becomes -1 and nothing is visited.
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    for (int i = first; i <= last; ++i) f(i);
}

// A field of nines in its full width, such as "99999", marks a missing index. An empty field does
// not count as none.
bool isNone(std::string_view v) { return !v.empty() && v.find_first_not_of('9') == std::string_view::npos; }

// Holds the result while it grows. It serves one run, since run() moves the network out at the
// end.
class Dumper {
public:
    explicit Dumper(const data::TimetableDb& db) : db_(db) {}

    NetworkSource run() {
        net_.dataVersion = db_.dataVersionNumber();
        stations();
        // Has to run before fareTables() and adjustments(), which name trains through the ids_
        // filled here.
        trains();
        bands();
        fareTables();
        adjustments();
        exempt();
        // A member is not moved implicitly on return, so without std::move the whole network would
        // be copied.
        return std::move(net_);
    }

private:
    std::string stationName(std::string_view indexText) const {
        return std::string(data::stationNameOf(db_, indexText));
    }
    const std::string& trainId(int train) {
        // The function returns a reference, so the empty string for an index out of range must
        // outlive the call.
        static const std::string none;
        return train >= 0 && train < static_cast<int>(ids_.size()) ? ids_[train] : none;
    }

    void stations() {
        // Initials have their own table in another order, so they are first collected by station
        // index. If two records name the same station, the later one wins.
        std::unordered_map<int, std::string> initials;
        for (int i = 0; i < db_.recordCount(Table::StationInitials); ++i) {
            const auto rec = db_.readRecord(Table::StationInitials, i);
            initials[numberField(rec, data::StationInitialsLayout::stationIndex)] =
                trimmed(field(rec, data::StationInitialsLayout::initials));
        }
        for (int s = 0; s < db_.recordCount(Table::Stations); ++s) {
            StationSource st;
            st.name = std::string(data::stationNameOf(db_, s));
            // A station without an initials record gets an empty text, as operator[] creates the
            // missing entry.
            st.initials = initials[s];
            net_.stations.push_back(std::move(st));
        }
    }

    void trains() {
        namespace L = data::TrainsLayout;
        const int count = db_.recordCount(Table::Trains);
        // Counts how often each number text has come up, to give trains with the same text
        // different ids.
        std::map<std::string, int> seen;
        for (int ti = 0; ti < count; ++ti) {
            const auto rec = db_.readRecord(Table::Trains, ti);
            std::string id = trimmed(field(rec, L::trainNumbers));
            // A train without numbers is named by its position, for example "train7".
            if (id.empty()) id = "train" + std::to_string(ti);
            const int n = ++seen[id];
            // The first train keeps the plain text; the second "K1/K4" becomes "K1/K4#2". Fares
            // and adjustments can then tell the two apart.
            if (n > 1) id += "#" + std::to_string(n);
            ids_.push_back(id);
        }
        for (int ti = 0; ti < count; ++ti) net_.trains.push_back(train(ti));
    }

    // Rebuilds one train with its stops and rules. Its ids_ entry must already exist.
    TrainSource train(int ti) {
        namespace L = data::TrainsLayout;
        const auto rec = db_.readRecord(Table::Trains, ti);
        data::TrainInfo info;
        data::parseTrain(db_, rec, info);
        TrainSource t;
        t.id = ids_[ti];
        t.numbers = std::string(data::trimRight(info.trainNumbers()));
        // An empty field becomes a space, as indexing an empty view would be undefined.
        t.classCode = info.classCode().empty() ? ' ' : info.classCode()[0];
        t.seats = std::string(info.classAvailability());
        t.airConditioned = info.airConditioned().empty() ? ' ' : info.airConditioned()[0];
        // Tests the raw tariff field for the marker that the builder writes when a train has an
        // extras record.
        t.perCategory = field(rec, L::tariffCode) == std::string_view(&L::kExtrasMarker, 1);
        // Fills the categories in both cases; for a train without per-category data the writer
        // later uses category 0 alone.
        for (int j = 0; j < kTariffCategories; ++j) {
            auto& cat = t.categories[j];
            cat.tariff = trimmed(info.tariffCode(j));
            cat.percent1 = trimmed(info.adjustPercent1(j));
            cat.percent2 = trimmed(info.adjustPercent2(j));
            if (j >= 1) cat.lineCode = trimmed(info.lineCode(j));
        }
        t.cycle = info.cycleDays;
        // The pattern is read as a 64-bit number, unlike the cycle length beside it.
        t.pattern = data::toNumber64(info.dayPattern());
        t.validFrom = std::string(info.validFrom());
        t.validTo = std::string(info.validTo());

        // The route gives the travel order. Each entry leads to a record in Stops, where the stops
        // themselves are grouped by station.
        forRange(data::toNumber(info.routeFirst()), data::toNumber(info.routeLast()),
                 db_.recordCount(Table::TrainRoutes), [&](int r) {
                     const auto route = db_.readRecord(Table::TrainRoutes, r);
                     const auto stopRec =
                         db_.readRecord(Table::Stops, numberField(route, data::TrainRoutesLayout::stopIndex));
                     t.stops.push_back(stop(stopRec));
                 });
        // Both ends must be real. If only the last were nines, clamping would stretch the range to
        // the end of the table and pull in rules of other trains.
        if (!isNone(info.dayRuleFirst()) && !isNone(info.dayRuleLast()))
            forRange(data::toNumber(info.dayRuleFirst()), data::toNumber(info.dayRuleLast()),
                     db_.recordCount(Table::RunningDayRules),
                     [&](int r) { t.dayRules.push_back(dayRule(db_.readRecord(Table::RunningDayRules, r))); });
        // The same test as for the day rules, here against the train's range in TrainFareRules.
        if (!isNone(info.fareRuleFirst()) && !isNone(info.fareRuleLast()))
            forRange(data::toNumber(info.fareRuleFirst()), data::toNumber(info.fareRuleLast()),
                     db_.recordCount(Table::TrainFareRules),
                     [&](int r) { t.fareRules.push_back(fareRule(db_.readRecord(Table::TrainFareRules, r))); });
        return t;
    }

    // Takes the already parsed fields and replaces the station index by the station's name, so the
    // stop can stand on its own in the source.
    StopSource stop(std::string_view rec) const {
        data::StopInfo info;
        data::parseStop(db_, rec, info);
        StopSource s;
        s.station = stationName(info.stationIndex);
        s.arrive = trimmed(info.arriveTime);
        s.depart = trimmed(info.departTime);
        s.day = data::toNumber(info.dayOffset);
        s.km = info.km;
        s.number = trimmed(info.stopTrainNumber);
        // The tariff distances stay unset when the index is "none", which keeps "no own distances"
        // apart from distances of zero.
        if (info.tariffKmIndex != data::kNone5) {
            std::array<int, kTariffKmCategories> km{};
            std::copy(info.tariffKm.begin(), info.tariffKm.end(), km.begin());
            s.tariffKm = km;
        }
        return s;
    }

    // Dates are copied as stored, while times are trimmed, so a blank time becomes an empty text.
    DayRuleSource dayRule(std::string_view rec) const {
        namespace L = data::RunningDayRulesLayout;
        DayRuleSource r;
        r.from = std::string(field(rec, L::fromDate));
        r.to = std::string(field(rec, L::toDate));
        r.pattern = data::toNumber64(field(rec, L::ruleDayPattern));
        r.cycle = numberField(rec, L::ruleCycleDays);
        const auto kind = field(rec, L::kind);
        r.kind = kind.empty() ? ' ' : kind[0];
        const auto station = field(rec, L::stationIndex);
        // A blank field means the rule names no station; looking it up as an index would turn it
        // into a number first.
        if (!trimmed(station).empty()) r.station = stationName(station);
        r.arrive = trimmed(field(rec, L::ruleArrive));
        r.depart = trimmed(field(rec, L::ruleDepart));
        return r;
    }

    FareRuleSource fareRule(std::string_view rec) const {
        namespace L = data::TrainFareRulesLayout;
        FareRuleSource r;
        r.from = std::string(field(rec, L::startDate));
        r.to = std::string(field(rec, L::endDate));
        const auto scope = field(rec, L::classScope);
        r.scope = scope.empty() ? ' ' : scope[0];
        r.mask = data::toNumber64(field(rec, L::dayMask));
        r.cycle = numberField(rec, L::cycleDays);
        // The key stays text here, though the builder stores it as a number.
        r.key = trimmed(field(rec, L::fareKey));
        return r;
    }

    // Goes through the scale index rather than straight through FareBands, so bands come out
    // grouped by scale in index order, and a band that no index entry covers is not dumped.
    void bands() {
        for (int i = 0; i < db_.recordCount(Table::FareBandIndex); ++i) {
            const auto index = db_.readRecord(Table::FareBandIndex, i);
            const std::string scale = trimmed(field(index, data::FareBandIndexLayout::scaleCode));
            forRange(numberField(index, data::FareBandIndexLayout::firstBand),
                     numberField(index, data::FareBandIndexLayout::lastBand), db_.recordCount(Table::FareBands),
                     [&](int b) {
                         namespace L = data::FareBandsLayout;
                         const auto rec = db_.readRecord(Table::FareBands, b);
                         BandSource band;
                         // The code comes from the index record; the copy in the band record is
                         // not read.
                         band.scale = scale;
                         band.fromKm = numberField(rec, L::fromKm);
                         band.toKm = numberField(rec, L::toKm);
                         for (int a = 0; a < kFareAmounts; ++a) {
                             band.plain[a] = numberField(rec, L::plainAmount(static_cast<data::BandAmount>(a)));
                             band.airCon[a] = numberField(rec, L::airConAmount(static_cast<data::BandAmount>(a)));
                         }
                         net_.bands.push_back(std::move(band));
                     });
        }
    }

    template <typename F>
    void forStationRange(data::Field first, data::Field last, Table table, F&& f) {
        // Fare records do not hold their departure station, so the walk goes station by station
        // and passes its name along with each record in its range. A record outside the stations'
        // ranges is not visited.
        for (int s = 0; s < db_.recordCount(Table::Stations); ++s) {
            const auto rec = db_.readRecord(Table::Stations, s);
            // Skips a station that has no fares in this table; one missing end is enough.
            if (isNone(field(rec, first)) || isNone(field(rec, last))) continue;
            forRange(numberField(rec, first), numberField(rec, last), db_.recordCount(table),
                     [&](int i) { f(std::string(data::stationNameOf(db_, s)), db_.readRecord(table, i)); });
        }
    }

    // Uses the StationFares layout for KeyedFares records as well, so the amounts must sit at the
    // same places in both tables.
    static std::array<int, kFareAmounts> fares(std::string_view rec) {
        std::array<int, kFareAmounts> out{};
        for (int a = 0; a < kFareAmounts; ++a)
            out[a] = numberField(rec, data::StationFaresLayout::fare(static_cast<data::TableFare>(a)));
        return out;
    }

    void fareTables() {
        namespace S = data::StationsLayout;
        // Fares tied to a train. The stored train index becomes the id from ids_, or an empty text
        // when the index is out of range.
        forStationRange(S::stationFaresFirst, S::stationFaresLast, Table::StationFares,
                        [&](std::string from, std::string_view rec) {
                            StationFareSource f;
                            f.from = std::move(from);
                            f.to = stationName(field(rec, data::StationFaresLayout::arrivalStation));
                            f.train = trainId(numberField(rec, data::StationFaresLayout::trainIndex));
                            f.fares = fares(rec);
                            net_.stationFares.push_back(std::move(f));
                        });
        // Fares tied to a key. The key text is all that links them to the fare rules of the
        // trains, so it is read the same way as in fareRule().
        forStationRange(S::keyedFaresFirst, S::keyedFaresLast, Table::KeyedFares,
                        [&](std::string from, std::string_view rec) {
                            KeyedFareSource f;
                            f.from = std::move(from);
                            f.to = stationName(field(rec, data::KeyedFaresLayout::arrivalStation));
                            f.key = trimmed(field(rec, data::KeyedFaresLayout::fareKey));
                            f.fares = fares(rec);
                            net_.keyedFares.push_back(std::move(f));
                        });
    }

    void adjustments() {
        namespace L = data::FareAdjustmentsLayout;
        for (int i = 0; i < db_.recordCount(Table::FareAdjustments); ++i) {
            const auto rec = db_.readRecord(Table::FareAdjustments, i);
            AdjustmentSource a;
            // Needs ids_ to be filled, just as the station fares do.
            a.train = trainId(numberField(rec, L::trainIndex));
            a.from = std::string(field(rec, L::startDate));
            a.to = std::string(field(rec, L::endDate));
            a.all = numberField(rec, L::percentAll);
            a.hardSeat = numberField(rec, L::percentHardSeat);
            a.softSeat = numberField(rec, L::percentSoftSeat);
            a.hardSleeper = numberField(rec, L::percentHardSleeper);
            a.softSleeper = numberField(rec, L::percentSoftSleeper);
            net_.adjustments.push_back(std::move(a));
        }
    }

    void exempt() {
        namespace L = data::FeeExemptStationsLayout;
        for (int i = 0; i < db_.recordCount(Table::FeeExemptStations); ++i) {
            const auto rec = db_.readRecord(Table::FeeExemptStations, i);
            // The builder writes code and station as one key; here its two parts are read as
            // separate fields. The station is stored by name, so no index lookup is needed.
            net_.exempt.push_back({trimmed(field(rec, L::code)), trimmed(field(rec, L::stationName)), {}});
        }
    }

    // Only a reference: the database must stay open and alive for the whole run.
    const data::TimetableDb& db_;
    NetworkSource net_;
    // Train ids by record number in Trains; trainId() relies on that position.
    std::vector<std::string> ids_;
};

} // namespace

// The temporary Dumper lives until the result has been moved out, and the result keeps no tie to
// it.
NetworkSource dumpNetwork(const data::TimetableDb& db) { return Dumper(db).run(); }

} // namespace mocheng::tools
