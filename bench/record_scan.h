#pragma once
// The physical limit of a query: the records it must read at least once, collected before
// the clock starts, and one pass over their bytes. A query cannot be faster than touching
// what it answers from; the ratio to this pass says how much work it does on top.

#include "data/timetable_db.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace mocheng::bench {

class RecordScan {
public:
    // Each record counts once, however often it is added.
    void add(data::Table table, long long index);
    // Texts that are not records (the cells of a result list).
    void addText(std::string_view text);

    // One pass over every byte; the sum keeps the compiler from skipping it.
    std::uint64_t run() const;

    std::size_t recordCount() const { return texts_.size(); }
    std::size_t byteCount() const { return bytes_; }

    explicit RecordScan(const data::TimetableDb& db) : db_(db) {}

    // The records one result row is made from: its two stops and their tariff kilometres,
    // the train with its extras, the stations named in the row.
    void addRow(int departureStop, int arrivalStop);

private:
    const data::TimetableDb& db_;
    std::vector<std::string_view> texts_;
    std::unordered_set<const char*> seen_;
    std::size_t bytes_ = 0;
};

struct StationRange {
    int first = 0, last = -1;
};

// The scans of the benchmarked queries.
RecordScan scanStationPair(const data::TimetableDb& db, StationRange dep, StationRange arr);
RecordScan scanDepartures(const data::TimetableDb& db, StationRange at);
RecordScan scanArrivals(const data::TimetableDb& db, StationRange at);
RecordScan scanStationTimetable(const data::TimetableDb& db, StationRange at);
RecordScan scanTrainDigits(const data::TimetableDb& db, std::string_view digits);
RecordScan scanTransfer(const data::TimetableDb& db, StationRange dep, StationRange arr);
RecordScan scanInitialsGroup(const data::TimetableDb& db, char letter);
RecordScan scanAllFares(const data::TimetableDb& db, int train);

} // namespace mocheng::bench
