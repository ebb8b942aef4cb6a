#pragma once
// One train ride of a result row as an iCalendar file: a VEVENT whose start and end are
// local times of Asia/Shanghai, with that zone's VTIMEZONE, summary "G1 北京南→上海虹桥",
// the departure station as location and the seat fares and data version as description.
// The file is UTF-8, as iCalendar requires.

#include "query/result_row.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace mocheng::ics {

inline constexpr std::string_view kZoneId = "Asia/Shanghai";

struct RideEntry {
    std::string text;  // the iCalendar file; empty when the row has no clock times
    std::string error; // why there is no text
};

// `stamp` is the DTSTAMP (the moment the entry is made); `dataVersion` is the data file's.
RideEntry rideCalendar(const query::ResultRow& row, std::chrono::sys_days travelDate, std::string_view dataVersion,
                       std::time_t stamp);

// The description alone (UTF-8): one line per seat class the train carries, then the
// data version.
std::string rideDescription(const query::ResultRow& row, std::string_view dataVersion);

// The train number as people read it (UTF-8, without the blanks around it).
std::string shownTrainNumber(const query::ResultRow& row);

// A file name for the entry: the train number and ".ics", e.g. "G1.ics".
std::string rideFileName(const query::ResultRow& row);

// Writes `text` to `path`; an empty string when it went well, else why not.
std::string writeCalendarFile(const std::filesystem::path& path, std::string_view text);

} // namespace mocheng::ics
