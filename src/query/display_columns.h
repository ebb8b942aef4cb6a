#pragma once
// The eighteen columns of the query page's result list, in their order; the last two are
// hidden (width 0): the sort key and the link back to the row.

#include "query/result_row.h"

#include <array>
#include <string>
#include <string_view>

namespace mocheng::query {

inline constexpr int kResultColumnCount = 18;
inline constexpr int kColouredColumns = 16; // columns 0..15 get the row's colours
inline constexpr int kSortKeyColumn = 16;
inline constexpr int kFullTrainNumberColumn = 17;

inline std::array<std::string_view, kResultColumnCount> displayColumns(const ResultRow& r) {
    return {r.trainNumber,    r.route,           r.trainClass,      r.fromStation,  r.departTime,   r.toStation,
            r.arriveTime,     r.distance,        r.duration,        r.fareHardSeat, r.fareSoftSeat, r.fareSecondClass,
            r.fareFirstClass, r.fareHardSleeper, r.fareSoftSleeper, r.remark,       r.sortKey,      r.fullTrainNumber};
}

// The text of one list column of a row, for the view, the export, the print and the sort.
// A text that the row does not hold as it is shown is written into `scratch`, and the view
// returned points there; 0 <= column < kResultColumnCount.
inline std::string_view cellText(const ResultRow& r, int column, std::string& scratch) {
    (void)scratch;
    return displayColumns(r)[static_cast<std::size_t>(column)];
}

} // namespace mocheng::query
