#pragma once
// The eighteen columns of the query page's result list, in their order; the last two are
// hidden (width 0): the sort key and the link back to the row.

#include "fare/fare_text.h"
#include "query/result_row.h"
#include "query/row_text.h"

#include <array>
#include <string>
#include <string_view>

namespace mocheng::query {

inline constexpr int kResultColumnCount = 18;
inline constexpr int kColouredColumns = 16; // columns 0..15 get the row's colours
inline constexpr int kRemarkColumn = 15;
inline constexpr int kSortKeyColumn = 16;
inline constexpr int kFullTrainNumberColumn = 17;

// The text of one list column of a row, for the view, the export, the print and the sort.
// A text that the row does not hold as it is shown is written into `scratch`, and the view
// returned points there; 0 <= column < kResultColumnCount.
inline std::string_view cellText(const ResultRow& r, int column, std::string& scratch) {
    switch (column) {
    case 0: return rowText(r, RowField::TrainNumber, scratch);
    case 1: return rowText(r, RowField::Route, scratch);
    case 2: return rowText(r, RowField::TrainClass, scratch);
    case 3: return r.fromStation;
    case 4: return rowText(r, RowField::DepartTime, scratch);
    case 5: return r.toStation;
    case 6: return rowText(r, RowField::ArriveTime, scratch);
    case 7: return rowText(r, RowField::Distance, scratch);
    case 8: return rowText(r, RowField::Duration, scratch);
    case 9: return fare::fareText(r.fares(), fare::FareField::HardSeat, scratch);
    case 10: return fare::fareText(r.fares(), fare::FareField::SoftSeat, scratch);
    case 11: return fare::fareText(r.fares(), fare::FareField::SecondClass, scratch);
    case 12: return fare::fareText(r.fares(), fare::FareField::FirstClass, scratch);
    case 13: return fare::fareText(r.fares(), fare::FareField::HardSleeper, scratch);
    case 14: return fare::fareText(r.fares(), fare::FareField::SoftSleeper, scratch);
    case kRemarkColumn: return rowText(r, RowField::Remark, scratch);
    case 16: return rowText(r, RowField::SortKey, scratch);
    case 17: return r.fullTrainNumber;
    default: return {};
    }
}

// Every column's text, each written into its own scratch where it is written at all.
inline std::array<std::string_view, kResultColumnCount>
displayColumns(const ResultRow& r, std::array<std::string, kResultColumnCount>& scratch) {
    std::array<std::string_view, kResultColumnCount> texts;
    for (int c = 0; c < kResultColumnCount; ++c)
        texts[static_cast<std::size_t>(c)] = cellText(r, c, scratch[static_cast<std::size_t>(c)]);
    return texts;
}

} // namespace mocheng::query
