/*
 * Finds fixed-width records by binary search, with compareNoCase as the one ordering for both
 * tables. The searches rely on the tables being sorted in that order. A station's position in
 * Stations is also its index, so a hit needs no further lookup.
 */
#include "data/station_lookup.h"

#include "data/record.h"

namespace mocheng::data {
namespace {

unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

} // namespace

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            // A two-byte character against anything: plain byte order of the pair.
            if (x != y) return x < y ? -1 : 1;
            // The second byte is compared unfolded, as it may fall in the ASCII letter range: 0xB0
            // 0x41 sorts before 0xB0 0x61, though folding would make them equal. The extra step of
            // i keeps it from being taken for a letter.
            if (i + 1 < n && x >= 0x80) {
                const auto x2 = static_cast<unsigned char>(a[i + 1]);
                const auto y2 = static_cast<unsigned char>(b[i + 1]);
                if (x2 != y2) return x2 < y2 ? -1 : 1;
                ++i;
            }
            continue;
        }
        const unsigned char fx = fold(x), fy = fold(y);
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    // With a common prefix the shorter text sorts first, so trailing blanks count as a difference.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string stationKey(std::string_view typed) {
    // substr cuts a long name and resize pads a short one, giving the full field width that
    // compareNoCase needs for equality.
    std::string key(typed.substr(0, StationsLayout::stationName.width));
    key.resize(StationsLayout::stationName.width, ' ');
    return key;
}

std::optional<StationHit> findStationByName(const TimetableDb& db, std::string_view typed) {
    const std::string key = stationKey(typed);
    int lo = 0;
    int hi = db.recordCount(Table::StationInitials) - 1;
    // Stations and StationInitials have one record per station; a damaged file may
    // disagree, and the search must stay inside Stations.
    if (hi >= db.recordCount(Table::Stations)) hi = db.recordCount(Table::Stations) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::string_view rec = db.readRecord(Table::Stations, mid);
        // Key against record here, so a positive result moves right; isBerthFeeExempt compares the
        // other way round and moves right on a negative one.
        const int c = compareNoCase(key, field(rec, StationsLayout::stationName));
        if (c == 0) {
            return StationHit{mid, numberField(rec, StationsLayout::firstStop),
                              numberField(rec, StationsLayout::lastStop)};
        }
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return std::nullopt;
}

bool isBerthFeeExempt(const TimetableDb& db, std::string_view code, std::string_view stationName) {
    std::string key(code);
    key += stationName;
    int lo = 0;
    int hi = db.recordCount(Table::FeeExemptStations) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        // Only the record is trimmed, so stationName must arrive without trailing blanks to match.
        const std::string_view rec = trimRight(db.readRecord(Table::FeeExemptStations, mid));
        const int c = compareNoCase(rec, key);
        if (c == 0) return true;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

} // namespace mocheng::data
