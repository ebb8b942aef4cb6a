#pragma once
// What a query needs of one train, the same for every row of it: read once per train and
// search, then handed to the row builder for each of its rows.

#include "data/records.h"
#include "data/timetable_db.h"
#include "query/running_days.h"
#include "query/train_class.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace mocheng::query {

// A stop named by a train's originStop/terminalStop field, with its record; index -1 when
// the field names no record that can be read.
struct EndStop {
    int index = -1;
    std::string_view record;
};

// The stop an originStop/terminalStop field names.
EndStop endStopOf(const data::TimetableDb& db, std::string_view stopField);

struct TrainFacts {
    int trainIndex = -1;         // -1 when made from a parsed record alone
    data::TrainInfo train;       // the parsed Trains record (views into the data file)
    TrainClass kind;             // its class name and express factor
    TrainDays days;              // its validity and running cycle
    std::string_view originName; // names of its first and last station, as stationNameOf
    std::string_view terminalName;
    std::string_view trainNumbers; // the complete train number text, trailing blanks removed
    EndStop originStop;            // the stops its end links name, as endStopOf
    EndStop terminalStop;
};

// The facts of train `trainIndex`; none when the Trains table has no such record.
std::optional<TrainFacts> trainFactsOf(const data::TimetableDb& db, int trainIndex);
// The facts of a parsed Trains record.
TrainFacts trainFactsOf(const data::TimetableDb& db, const data::TrainInfo& train);

// The facts of every train read so far, kept by Trains record index between searches:
// they depend on the data file alone (not on the travel date or the inputs). They are
// those of the image last asked about: another image (a reload) starts them afresh.
class KeptTrainFacts {
public:
    // Null when there is no such train. The facts stay where they are until another
    // image is asked about. With `names`, the end stations' names come from it.
    const TrainFacts* of(const data::TimetableDb& db, int trainIndex, data::StationNames* names) {
        if (db.imageId() == image_ && trainIndex >= 0 && trainIndex < count_) {
            const auto i = static_cast<std::size_t>(trainIndex);
            if ((read_[i / 64] >> (i % 64)) & 1) return &facts_[static_cast<std::size_t>(place_[i])];
        }
        return read(db, trainIndex, names);
    }

private:
    // The facts of a train not read yet (or of another image).
    const TrainFacts* read(const data::TimetableDb& db, int trainIndex, data::StationNames* names);

    // The facts in the order they were first asked for, with room reserved for every
    // train, so they are never moved, and a train's place among them (good where read_
    // has its bit): a new table costs its allocations and no pass over its room.
    std::uint64_t image_ = 0;
    int count_ = 0;
    std::vector<TrainFacts> facts_;
    std::unique_ptr<std::int32_t[]> place_;
    std::vector<std::uint64_t> read_; // by record index
};

// The facts of the train whose rows are being built, for the rows of one search: read
// again only when the train changes, or taken from the facts kept between searches.
// Its views are good while the data file it was read from stays loaded.
class LastTrainFacts {
public:
    // With `names`, the end stations' names come from it; with `kept`, the facts too.
    explicit LastTrainFacts(data::StationNames* names = nullptr, KeptTrainFacts* kept = nullptr)
        : names_(names), kept_(kept) {}
    // Null when there is no such train.
    const TrainFacts* of(const data::TimetableDb& db, int trainIndex) {
        return kept_ ? kept_->of(db, trainIndex, names_) : readLast(db, trainIndex);
    }

private:
    const TrainFacts* readLast(const data::TimetableDb& db, int trainIndex);

    std::optional<TrainFacts> facts_;
    data::StationNames* names_;
    KeptTrainFacts* kept_;
};

} // namespace mocheng::query
