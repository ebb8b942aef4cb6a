#pragma once
// The row builder's own step: a result row from a stop pair and its train.

#include "data/records.h"
#include "data/timetable_db.h"
#include "query/query_mode.h"
#include "query/result_row.h"
#include "query/running_days.h"
#include "query/train_class.h"
#include "query/train_facts.h"

#include <chrono>

namespace mocheng::query {

// What a row takes besides its stops and train.
struct RowInputs {
    const data::TimetableDb& db;
    QueryMode mode;
    TravelDay travel;
    data::StationNames* names = nullptr; // the names once read, when the caller keeps them
};

// Names, times, day numbers, duration, distance and kilometres per category, running
// status and remark on the travel date, route, train numbers, class, sort key and
// highlight, written over what `r` held. Returns the train's class, whose express factor
// prices the row. What its fares need, the filter and the list are the session's steps
// after it.
TrainClass fillRow(ResultRow& r, const data::StopInfo& departure, const data::StopInfo& arrival,
                   const TrainFacts& facts, const RowInputs& in);
// The same for a parsed train, whose facts it reads first (the train numbers those of the
// departure's train).
TrainClass fillRow(ResultRow& r, const data::StopInfo& departure, const data::StopInfo& arrival,
                   const data::TrainInfo& train, const RowInputs& in);

} // namespace mocheng::query
