#pragma once
// Walking a train's route: its TrainRoutes entries, each naming a Stops record. The span is
// cut to the table and an entry or stop that is not there reads as an empty record, so a
// damaged route never leads outside the tables.

#include "data/record.h"
#include "data/records.h"

#include <algorithm>
#include <string_view>

namespace mocheng::query {

struct RouteSpan {
    int first = 0;
    int last = -1;
};

inline RouteSpan routeOf(const data::TimetableDb& db, const data::TrainInfo& train) {
    return {std::max(0, data::toNumber(train.routeFirst())),
            std::min(data::toNumber(train.routeLast()), db.recordCount(data::Table::TrainRoutes) - 1)};
}

// The Stops record a TrainRoutes entry names; empty when there is none.
inline std::string_view stopOfEntry(const data::TimetableDb& db, std::string_view entry) {
    if (entry.empty()) return {};
    return db.readRecord(data::Table::Stops, data::numberField(entry, data::TrainRoutesLayout::stopIndex));
}

// The Stops record of route entry j; empty when there is none.
inline std::string_view routeStop(const data::TimetableDb& db, int j) {
    return stopOfEntry(db, db.readRecord(data::Table::TrainRoutes, j));
}

} // namespace mocheng::query
