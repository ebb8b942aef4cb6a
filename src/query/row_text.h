#pragma once
// The texts of a result row, written from its numbers and views when a reader asks: the
// list's columns (display_columns.h), the JSON, the export, the journey rows, the ics
// writer and the diagram. A text the row holds as a view is returned as it is; any other
// is written into the caller's scratch, which the returned view then points into.

#include "data/record.h"
#include "query/result_row.h"
#include "query/row_format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mocheng::query {

enum class RowField : std::uint8_t {
    FullTrainNumber,
    TrainNumber, // 车次: a blank, then the number
    StopTrainNumber,
    Route, // 始发-终到
    TrainClass,
    DepartTime,
    ArriveTime,
    Duration,
    OriginStation,
    TerminalStation,
    TrainIndex,
    SortKey,
    Remark,
    ValidFrom,
    ValidTo,
    DayRuleFirst,
    DayRuleLast,
    FromDay,
    ToDay,
    Distance, // 里程
};

std::string_view rowText(const ResultRow& row, RowField field, std::string& scratch);
inline constexpr int kRowFieldCount = static_cast<int>(RowField::Distance) + 1;
// The same as a string of its own, for readers that keep the text.
inline std::string rowString(const ResultRow& row, RowField field) {
    std::string scratch;
    return std::string(rowText(row, field, scratch));
}

// The writers behind rowText, each assigning its text to `out`. Those of the times, the
// duration and the number are inline: the calendar module writes them without linking
// the query library.
inline void writeTime(std::string& out, const RowTime& t) {
    const std::string_view h = t.hours(), m = t.minutes();
    out.resize(h.size() + 1 + m.size());
    h.copy(out.data(), h.size());
    out[h.size()] = ':';
    m.copy(out.data() + h.size() + 1, m.size());
}
void writeRemark(std::string& out, const RowRemark& remark);
// 车次: a blank and the number, or nothing once the all-fares list numbered the row.
inline std::string_view trainNumberText(const ResultRow& r, std::string& scratch) {
    if (r.listNumber) return {};
    scratch.resize(1 + r.shownNumber.size());
    scratch[0] = ' ';
    r.shownNumber.copy(scratch.data() + 1, r.shownNumber.size());
    return scratch;
}

// The number without its leading blank and the spaces around it ("" once the all-fares
// numbering cleared it), as the journey rows and the diagram name a train.
inline std::string_view trimmedTrainNumber(const ResultRow& r) {
    if (r.listNumber) return {};
    return data::trimLeft(data::trimRight(r.shownNumber));
}

// Comparisons and hashes of the texts without writing them.
bool sameTrainNumber(const ResultRow& a, const ResultRow& b);
bool sameRoute(const ResultRow& a, const ResultRow& b);
// Whether the row's route text is `route`, and its train number text `number`.
bool routeIs(const ResultRow& row, std::string_view route);
bool trainNumberIs(const ResultRow& row, std::string_view number);
// textKey (row_groups.h) of the train number text: rows that show one number share it.
std::uint64_t trainNumberKey(const ResultRow& row);

} // namespace mocheng::query
