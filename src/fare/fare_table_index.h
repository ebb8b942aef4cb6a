#pragma once
// StationFares and KeyedFares records come grouped by departure station, but in no order
// inside a group, so the plain lookups scan the station's whole group for every row: at a
// busy station of a national network thousands of records per row. This index answers the
// same questions from the same ranges: built once per departure station on its first
// lookup, it keeps the group's records sorted by (arrival station, train or key) and by
// record index, so that the first match and the matches in record order are those the
// scan finds. It also keeps the dated adjustment last found. It starts over when it is
// handed another store, or the same one loaded again.

#include "data/timetable_db.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mocheng::fare {

class FareTableIndex {
public:
    // The first StationFares record of the departure station's range (as its Stations
    // record gives it, cut to the table) whose arrival station and train texts equal
    // these; -1 when none, or when the range is absent ("999999") or empty.
    long long firstStationFare(const data::TimetableDb& db, std::string_view departureStation,
                               std::string_view arrivalStation, std::string_view trainIndex);

    struct KeyedMatches {
        bool hasRange = false;                 // false: a bound is "999999"
        std::span<const std::int32_t> records; // in increasing index order
    };
    // The KeyedFares records of the departure station's range with this arrival station
    // and fare key.
    KeyedMatches keyedFares(const data::TimetableDb& db, std::string_view departureStation,
                            std::string_view arrivalStation, std::string_view fareKey);

    // The percentages of a train's dated fare adjustment on the day it left its first
    // station; found is false when none applies.
    struct DatedPercents {
        bool found = false;
        int hardSeat = 100;
        int softSeat = 100;
        int hardSleeper = 100;
        int softSleeper = 100;
    };
    // find() for this train and origin day, kept for the next journey asking the same: the
    // rows of one train follow each other.
    template <class Find>
    DatedPercents datedPercents(const data::TimetableDb& db, std::string_view trainIndex, std::chrono::sys_days origin,
                                Find find) {
        attach(db);
        if (!lastDated_ || lastDatedTrain_ != trainIndex || lastDatedOrigin_ != origin) {
            lastDatedPercents_ = find();
            lastDatedTrain_.assign(trainIndex);
            lastDatedOrigin_ = origin;
            lastDated_ = true;
        }
        return lastDatedPercents_;
    }

private:
    struct Entry {
        std::uint64_t arrival; // the field's bytes and length, packed
        std::uint64_t second;  // train index or fare key, packed the same way
        std::int32_t record;
        bool operator<(const Entry& o) const {
            if (arrival != o.arrival) return arrival < o.arrival;
            if (second != o.second) return second < o.second;
            return record < o.record;
        }
    };
    struct Group {
        bool built = false;
        bool hasRange = false;
        std::vector<Entry> entries;
        std::vector<std::int32_t> records; // KeyedFares: the records of `entries`, same order
    };

    void attach(const data::TimetableDb& db);
    Group& group(const data::TimetableDb& db, std::string_view departureStation, bool keyed);

    const data::TimetableDb* db_ = nullptr;
    std::uint64_t image_ = 0; // imageId() of the tables indexed
    bool attached_ = false;
    // By Stations index, made as a station is first asked for: a query meets a few
    // departure stations, and a slot per station of a national network would be touched
    // (and paged in) whole at every start.
    std::unordered_map<int, Group> stationGroups_, keyedGroups_;
    bool lastDated_ = false;
    std::string lastDatedTrain_;
    std::chrono::sys_days lastDatedOrigin_{};
    DatedPercents lastDatedPercents_;
};

} // namespace mocheng::fare
