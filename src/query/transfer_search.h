#pragma once
// City groups of the transfer search, and the transfer dialog's list of candidates.
//
// A city may have several stations whose names differ only by a final direction
// character (东, 南, 西, 北): 北京, 北京南, 北京西. A transfer between two of them counts as
// a transfer at the city, offered under the plain name.

#include "data/timetable_db.h"
#include "query/result_table.h"
#include "query/transfer_handover.h"

#include <optional>
#include <string_view>
#include <vector>

namespace mocheng::query {

// The last character of a GB2312 name is 东, 南, 西 or 北.
bool endsWithDirection(std::string_view name);

// For a name ending in a direction character, the Stations index of the name without it.
std::optional<int> baseStationOf(const data::TimetableDb& db, std::string_view name);

// The Stations indexes of the stations named `name` followed by one direction character:
// those before the name's own record in descending order, then those after it ascending.
// Empty when there are none or `name` is not a station.
std::vector<int> siblingStationsOf(const data::TimetableDb& db, std::string_view name);
bool hasSiblingStations(const data::TimetableDb& db, std::string_view name);

// The transfer dialog's list: two blanks and the station name, 总里程, 里程1, 里程2,
// 中转到达, 中转出发, one item per offered candidate, sortable by a header click.
void fillTransferTable(const data::TimetableDb& db, const TransferHandover& handover, ResultTable& table);

} // namespace mocheng::query
