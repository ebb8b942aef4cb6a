/*
 * Works out which records a query has to touch and then sums their bytes as the floor for its
 * time. The scan functions do the searching and joining up front and hand each record to
 * RecordScan::add, which keeps a view of it once; run() afterwards walks those views without any
 * lookup. Rows of a result go through addRow, which pulls in the stops, train and stations behind
 * them. The views point into the database's own storage, so the TimetableDb must outlive the scan.
 */
#include "record_scan.h"

#include "data/record.h"

#include <cstring>
#include <unordered_map>

namespace mocheng::bench {
namespace {

using data::Table;
namespace Sp = data::StopsLayout;
namespace Tr = data::TrainsLayout;
namespace Ro = data::TrainRoutesLayout;

int fieldOf(const data::TimetableDb& db, Table t, long long i, data::Field f) {
    return data::numberField(db.readRecord(t, i), f);
}

int trainOfStop(const data::TimetableDb& db, int stop) { return fieldOf(db, Table::Stops, stop, Sp::trainIndex); }
int stationOfStop(const data::TimetableDb& db, int stop) { return fieldOf(db, Table::Stops, stop, Sp::stationIndex); }

// The Stops indexes of a train's route, in order.
std::vector<int> routeOf(const data::TimetableDb& db, int train, RecordScan* scan) {
    // The route is the inclusive span routeFirst to routeLast in TrainRoutes, and an empty record
    // ends it early. Pass a null scan to get the stops without counting the route records.
    const std::string_view rec = db.readRecord(Table::Trains, train);
    std::vector<int> stops;
    for (int r = data::numberField(rec, Tr::routeFirst); r <= data::numberField(rec, Tr::routeLast); ++r) {
        if (db.readRecord(Table::TrainRoutes, r).empty()) break;
        if (scan) scan->add(Table::TrainRoutes, r);
        stops.push_back(fieldOf(db, Table::TrainRoutes, r, Ro::stopIndex));
    }
    return stops;
}

// Both ends are included; the default range 0 to -1 adds nothing.
void addRange(RecordScan& scan, StationRange r) {
    for (int i = r.first; i <= r.last; ++i) scan.add(Table::Stops, i);
}

} // namespace

void RecordScan::add(Table table, long long index) {
    const std::string_view rec = db_.readRecord(table, index);
    // The address of a record's first byte serves as its identity, which works because repeated
    // reads of a record yield the same storage. Empty records are dropped before they can enter
    // the set.
    if (rec.empty() || !seen_.insert(rec.data()).second) return;
    texts_.push_back(rec);
    bytes_ += rec.size();
}

// Not checked for duplicates: a text added twice is summed and counted twice. Its bytes must stay
// alive until the last run().
void RecordScan::addText(std::string_view text) {
    texts_.push_back(text);
    bytes_ += text.size();
}

std::uint64_t RecordScan::run() const {
    std::uint64_t sum = 0;
    for (const std::string_view t : texts_) {
        std::size_t i = 0;
        // Takes eight bytes at a time and the rest singly: a 20-byte record is two words and four
        // bytes. memcpy is used because a record may start at an unaligned address. The sum may
        // wrap, which is harmless as its value has no meaning.
        for (; i + 8 <= t.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, t.data() + i, 8);
            sum += word;
        }
        for (; i < t.size(); ++i) sum += static_cast<unsigned char>(t[i]);
    }
    return sum;
}

// Both stops must belong to the same train, as the train is taken from the departure stop alone.
void RecordScan::addRow(int departureStop, int arrivalStop) {
    const int train = trainOfStop(db_, departureStop);
    const std::string_view rec = db_.readRecord(Table::Trains, train);
    add(Table::Trains, train);
    // Extras are counted just for trains whose tariff code is "-"; for the others the row does
    // without that record.
    if (data::field(rec, Tr::tariffCode) == "-") add(Table::TrainExtras, data::numberField(rec, Tr::extrasIndex));
    for (const int stop : {departureStop, arrivalStop}) {
        add(Table::Stops, stop);
        const std::string_view km = data::field(db_.readRecord(Table::Stops, stop), Sp::tariffKmIndex);
        // kNone5 marks a stop without a tariff kilometre record, so there is no index to follow.
        if (km != data::kNone5) add(Table::StopTariffKm, data::toNumber(km));
        add(Table::Stations, stationOfStop(db_, stop));
    }
    add(Table::Stations, data::numberField(rec, Tr::originStation));
    add(Table::Stations, data::numberField(rec, Tr::terminalStation));
}

RecordScan scanStationPair(const data::TimetableDb& db, StationRange dep, StationRange arr) {
    RecordScan scan(db);
    addRange(scan, dep);
    addRange(scan, arr);
    // A hash join on the train. It is a multimap because a train may call at several stops within
    // the arrival range, and each later one makes a row of its own.
    std::unordered_multimap<int, int> arrivals; // train -> arrival stop
    for (int a = arr.first; a <= arr.last; ++a) arrivals.emplace(trainOfStop(db, a), a);
    for (int d = dep.first; d <= dep.last; ++d) {
        const int seq = fieldOf(db, Table::Stops, d, Sp::stopSeq);
        const auto [first, last] = arrivals.equal_range(trainOfStop(db, d));
        // The order of calls decides the direction: for a departure at stopSeq 3, arrivals of that
        // train at 1 and 9 yield one row, the one to 9.
        for (auto it = first; it != last; ++it)
            if (fieldOf(db, Table::Stops, it->second, Sp::stopSeq) > seq) scan.addRow(d, it->second);
    }
    return scan;
}

namespace {

// Rows to the train's terminal (departures) or from its origin (arrivals).
void addEndRows(const data::TimetableDb& db, StationRange at, bool departures, bool onlyEnding, RecordScan& scan) {
    for (int s = at.first; s <= at.last; ++s) {
        const std::string_view train = db.readRecord(Table::Trains, trainOfStop(db, s));
        const int station = stationOfStop(db, s);
        const int origin = data::numberField(train, Tr::originStation),
                  terminal = data::numberField(train, Tr::terminalStation);
        // Stations are compared here, not stops. A train that ends at this station makes no
        // departure row, and one that starts here makes no arrival row.
        if (departures && terminal != station) scan.addRow(s, data::numberField(train, Tr::terminalStop));
        if (!departures && origin != station && (!onlyEnding || terminal == station))
            scan.addRow(data::numberField(train, Tr::originStop), s);
    }
}

} // namespace

RecordScan scanDepartures(const data::TimetableDb& db, StationRange at) {
    RecordScan scan(db);
    addRange(scan, at);
    addEndRows(db, at, true, false, scan);
    return scan;
}

RecordScan scanArrivals(const data::TimetableDb& db, StationRange at) {
    RecordScan scan(db);
    addRange(scan, at);
    addEndRows(db, at, false, false, scan);
    return scan;
}

RecordScan scanStationTimetable(const data::TimetableDb& db, StationRange at) {
    RecordScan scan(db);
    addRange(scan, at);
    addEndRows(db, at, true, false, scan);
    // With onlyEnding set, a train passing through is not added a second time as an arrival, since
    // the departure pass has its row already. A train that both starts and ends at this station
    // gets no row from either pass.
    addEndRows(db, at, false, true, scan);
    return scan;
}

// Every train whose number has these digits: its first and last stop make its row.
RecordScan scanTrainDigits(const data::TimetableDb& db, std::string_view digits) {
    namespace Nd = data::TrainNumbersByDigitsLayout;
    RecordScan scan(db);
    // Walks the whole table to find the matches, but just the matching records enter the scan, so
    // the search itself does not raise the limit.
    for (int i = 0; i < db.recordCount(Table::TrainNumbersByDigits); ++i) {
        const std::string_view rec = db.readRecord(Table::TrainNumbersByDigits, i);
        // The stored digits are padded on the right, so "123  " has to be trimmed before it equals
        // "123".
        if (data::trimRight(data::field(rec, Nd::digits)) != digits) continue;
        scan.add(Table::TrainNumbersByDigits, i);
        const int train = data::numberField(rec, Nd::trainIndex);
        const std::vector<int> route = routeOf(db, train, nullptr);
        // A row needs two different ends of the route; with fewer than two stops the index record
        // alone is counted.
        if (route.size() < 2) continue;
        const std::string_view t = db.readRecord(Table::Trains, train);
        scan.add(Table::TrainRoutes, data::numberField(t, Tr::routeFirst));
        scan.add(Table::TrainRoutes, data::numberField(t, Tr::routeLast));
        scan.addRow(route.front(), route.back());
    }
    return scan;
}

// Both stop ranges and the whole route of every train calling at either station.
RecordScan scanTransfer(const data::TimetableDb& db, StationRange dep, StationRange arr) {
    RecordScan scan(db);
    for (const StationRange r : {dep, arr}) {
        addRange(scan, r);
        for (int s = r.first; s <= r.last; ++s) {
            const int train = trainOfStop(db, s);
            // A train that calls in both ranges, or twice in one, is walked again each time, but
            // add() keeps its records single.
            scan.add(Table::Trains, train);
            for (const int stop : routeOf(db, train, &scan)) scan.add(Table::Stops, stop);
        }
    }
    return scan;
}

RecordScan scanInitialsGroup(const data::TimetableDb& db, char letter) {
    namespace L = data::InitialLettersLayout;
    namespace Si = data::StationInitialsLayout;
    RecordScan scan(db);
    // Expects a capital letter, as the record number is its distance from 'A': 'C' reads record 2.
    const int record = letter - 'A';
    scan.add(Table::InitialLetters, record);
    const std::string_view group = db.readRecord(Table::InitialLetters, record);
    for (int i = data::numberField(group, L::firstInitial); i <= data::numberField(group, L::lastInitial); ++i) {
        scan.add(Table::StationInitials, i);
        scan.add(Table::Stations, fieldOf(db, Table::StationInitials, i, Si::stationIndex));
    }
    return scan;
}

// From the first station to every later stop.
RecordScan scanAllFares(const data::TimetableDb& db, int train) {
    RecordScan scan(db);
    scan.add(Table::Trains, train);
    const std::vector<int> route = routeOf(db, train, &scan);
    // Starts at 1 because the first stop is the departure of each row: five stops give four rows,
    // and an empty route gives none without touching front().
    for (std::size_t i = 1; i < route.size(); ++i) scan.addRow(route.front(), route[i]);
    return scan;
}

} // namespace mocheng::bench
