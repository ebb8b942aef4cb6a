/*
 * Finds fare records by binary search in a sorted group per departure station. Both lookups go
 * through group(), which first lets attach() drop all cached state when the store or its image
 * changes, then builds the group if needed. Field texts are packed into integers, so comparing
 * them needs no strings.
 */
#include "fare/fare_table_index.h"

#include "data/record.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace mocheng::fare {
namespace {

using data::Table;

// A field text as a number: its bytes, then its length in the lowest byte, so that two
// texts pack alike exactly when they are equal. Fields are at most five bytes; a longer
// text equals none of them.
constexpr std::size_t kPackable = 7;
// Seven bytes and the length just fill 64 bits: "12" gives 0x3132, then 0x313202.
std::optional<std::uint64_t> pack(std::string_view s) {
    if (s.size() > kPackable) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : s) v = v << 8 | static_cast<unsigned char>(c);
    return v << 8 | s.size();
}

} // namespace

void FareTableIndex::attach(const data::TimetableDb& db) {
    if (attached_ && db_ == &db && image_ == db.imageId()) return;
    attached_ = true;
    db_ = &db;
    image_ = db.imageId();
    lastDated_ = false;
    // This frees the groups, so a span returned earlier by keyedFares() must not be used after a
    // change of store.
    stationGroups_.clear();
    keyedGroups_.clear();
}

FareTableIndex::Group& FareTableIndex::group(const data::TimetableDb& db, std::string_view departureStation,
                                             bool keyed) {
    namespace S = data::StationsLayout;
    namespace F = data::StationFaresLayout;
    namespace K = data::KeyedFaresLayout;
    attach(db);
    const int n = data::toNumber(departureStation);
    const int stations = db.recordCount(Table::Stations);
    // One group per station and one more for every index that names no Stations record:
    // those all read the same empty record, as the plain lookups do.
    Group& g = (keyed ? keyedGroups_ : stationGroups_)[n >= 0 && n < stations ? n : stations];
    if (g.built) return g;
    // Set before the range is read, so a station without one is not parsed again; its group stays
    // empty.
    g.built = true;

    const std::string_view station = db.readRecord(Table::Stations, n);
    const int first = data::numberField(station, keyed ? S::keyedFaresFirst : S::stationFaresFirst);
    const int last = data::numberField(station, keyed ? S::keyedFaresLast : S::stationFaresLast);
    g.hasRange = first != data::kNoneNumber6 && last != data::kNoneNumber6;
    if (!g.hasRange) return g;
    const Table table = keyed ? Table::KeyedFares : Table::StationFares;
    const long long end = std::min<long long>(last, db.recordCount(table) - 1L);
    // Bounds are cut to the table: with 100 records, 90..120 reads 90..99, and a first above the
    // last reads nothing.
    for (long long i = std::max(first, 0); i <= end; ++i) {
        const std::string_view rec = db.readRecord(table, i);
        const auto arrival = pack(data::field(rec, keyed ? K::arrivalStation : F::arrivalStation));
        const auto second = pack(data::field(rec, keyed ? K::fareKey : F::trainIndex));
        g.entries.push_back({*arrival, *second, static_cast<std::int32_t>(i)});
    }
    // Numeric order of the packed texts, not alphabetical; the searches need only equal pairs side
    // by side, lowest record first.
    std::sort(g.entries.begin(), g.entries.end());
    if (keyed)
        for (const Entry& e : g.entries) g.records.push_back(e.record);
    return g;
}

long long FareTableIndex::firstStationFare(const data::TimetableDb& db, std::string_view departureStation,
                                           std::string_view arrivalStation, std::string_view trainIndex) {
    const Group& g = group(db, departureStation, false);
    const auto arrival = pack(arrivalStation), train = pack(trainIndex);
    if (!g.hasRange || !arrival || !train) return -1;
    // INT32_MIN sorts ahead of the real records, so of records 40 and 12 with this pair the search
    // finds 12. Without a match it stops at the next larger entry, hence the comparison that
    // follows.
    const auto it = std::lower_bound(g.entries.begin(), g.entries.end(), Entry{*arrival, *train, INT32_MIN});
    if (it == g.entries.end() || it->arrival != *arrival || it->second != *train) return -1;
    return it->record;
}

FareTableIndex::KeyedMatches FareTableIndex::keyedFares(const data::TimetableDb& db, std::string_view departureStation,
                                                        std::string_view arrivalStation, std::string_view fareKey) {
    const Group& g = group(db, departureStation, true);
    if (!g.hasRange) return {};
    const auto arrival = pack(arrivalStation), key = pack(fareKey);
    // A text too long to pack matches nothing, but the range exists, so hasRange stays true.
    if (!arrival || !key) return {true, {}};
    const auto from = std::lower_bound(g.entries.begin(), g.entries.end(), Entry{*arrival, *key, INT32_MIN});
    const auto to = std::lower_bound(from, g.entries.end(), Entry{*arrival, *key, INT32_MAX});
    // Entries and records share positions: matches at 3 and 4 give offset 3, length 2.
    const auto offset = static_cast<std::size_t>(from - g.entries.begin());
    return {true, std::span<const std::int32_t>(g.records).subspan(offset, static_cast<std::size_t>(to - from))};
}

} // namespace mocheng::fare
