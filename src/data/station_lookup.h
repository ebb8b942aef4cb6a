#pragma once
// Finding stations by name, and the sorted key search of the berth-fee exemptions.

#include "data/timetable_db.h"

#include <optional>
#include <string>
#include <string_view>

namespace mocheng::data {

// Byte order with ASCII letters folded to lower case; a byte >= 0x80 starts a two-byte
// character, compared as a pair. This is the order of the sorted name tables.
int compareNoCase(std::string_view a, std::string_view b);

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
