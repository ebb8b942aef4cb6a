#pragma once
// What a query needs of one train, the same for every row of it: read once per train and
// search, then handed to the row builder for each of its rows.

#include "data/records.h"
#include "data/timetable_db.h"
#include "query/running_days.h"
#include "query/train_class.h"

#include <optional>
#include <string_view>

namespace mocheng::query {

struct TrainFacts {
    int trainIndex = -1;         // -1 when made from a parsed record alone
    data::TrainInfo train;       // the parsed Trains record (views into the data file)
    TrainClass kind;             // its class name and express factor
    TrainDays days;              // its validity and running cycle
    std::string_view originName; // names of its first and last station, as stationNameOf
    std::string_view terminalName;
    std::string_view trainNumbers; // the complete train number text, trailing blanks removed
};

// The facts of train `trainIndex`; none when the Trains table has no such record.
std::optional<TrainFacts> trainFactsOf(const data::TimetableDb& db, int trainIndex);
// The facts of a parsed Trains record.
TrainFacts trainFactsOf(const data::TimetableDb& db, const data::TrainInfo& train);

// The facts of the train whose rows are being built, read again only when the train
// changes. It lives for the rows of one search: its views are good while the data file
// it was read from stays loaded.
class LastTrainFacts {
public:
    // With `names`, the end stations' names come from it.
    explicit LastTrainFacts(data::StationNames* names = nullptr) : names_(names) {}
    // Null when there is no such train.
    const TrainFacts* of(const data::TimetableDb& db, int trainIndex);

private:
    std::optional<TrainFacts> facts_;
    data::StationNames* names_;
};

} // namespace mocheng::query
