#pragma once
// Finding stations by name, and the sorted key search of the berth-fee exemptions.

#include "base/text_rules.h"
#include "data/timetable_db.h"

#include <optional>
#include <string>
#include <string_view>

namespace mocheng::data {

// Byte order with ASCII letters folded to lower case; a byte >= 0x80 starts a two-byte
// character, compared as a pair. This is the order of the sorted name tables.
int compareNoCase(std::string_view a, std::string_view b);
// The same order, read straight while both texts hold digits (number and time fields):
// up to the first byte that is no digit the order is plain byte order.
inline int compareFields(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char x = a[i], y = b[i];
        if (!base::isDigit(x) || !base::isDigit(y)) return compareNoCase(a, b);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The 10-byte key of a typed station name: blank-padded, or cut to 10 bytes.
std::string stationKey(std::string_view typed);

struct StationHit {
    int stationIndex = 0;
    int firstStop = 0; // Stops range, inclusive, as the record gives it
    int lastStop = 0;
};

// Binary search of Stations by its name field; the typed text is keyed as above.
std::optional<StationHit> findStationByName(const TimetableDb& db, std::string_view typed);

// True if code + station name is a key of FeeExemptStations.
bool isBerthFeeExempt(const TimetableDb& db, std::string_view code, std::string_view stationName);

} // namespace mocheng::data
