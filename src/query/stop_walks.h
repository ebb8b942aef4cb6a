#pragma once
// The walks of the searches over stop ranges. Each finds the pairs of stops that give a
// row, in the order the rows are listed, and yields them one at a time; what becomes of a
// pair (the row builder) is the caller's step. They read the Stops and Trains tables only;
// the one-sided walks take a stop's train and its end stops from the train facts.

#include "data/timetable_db.h"
#include "query/train_facts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace mocheng::query {

// Inclusive index range of Stops records, already cut to the table.
struct StopRange {
    int first = 0;
    int last = -1;
};

// A departure stop and a later arrival stop of the same train, as Stops indexes; with the
// two records as the walk read them, or empty views when it yields the indexes alone.
struct StopPair {
    static constexpr int kTrainUnread = -1;
    int departure;
    int arrival;
    std::string_view departureRecord{};
    std::string_view arrivalRecord{};
    // The number of the departure record's train index field, when the walk read it (the
    // builder reads it itself otherwise).
    int trainIndex = kTrainUnread;
};

using PairSink = std::function<void(const StopPair&)>;

// A station's stop range cut to the Stops table.
StopRange clampedStops(const data::TimetableDb& db, int first, int last);
// The Stops index of a train's originStop/terminalStop field, when it names a record.
std::optional<int> stopIndexOf(const data::TimetableDb& db, std::string_view stopField);

// The arrival stops indexed by train, kept between walks so that its room is reused: a
// chain of stops per train key, in increasing index order, found through an open
// addressing table of the chains' first stops.
struct PairWalkScratch {
    struct Candidate {
        std::uint64_t trainKey;
        std::string_view record; // the stop's record, read with its train key
        int stopIndex;
        int next; // the train's next arrival stop in `arrivals`, -1 after the last
    };
    std::vector<Candidate> arrivals;
    std::vector<int> chains; // index into `arrivals` of a chain's first stop, -1 for a free slot
};

// Both stations: every departure stop followed, in its train's stop order, by an arrival
// stop of the same train; by departure index, then arrival index.
void walkPairs(const data::TimetableDb& db, StopRange departures, StopRange arrivals, PairWalkScratch& scratch,
               const PairSink& yield);
// One departure station: each stop to its train's terminal, unless the train ends there.
// A stop's train and its terminal stop come from `trains`.
void walkDepartures(const data::TimetableDb& db, StopRange departures, LastTrainFacts& trains, const PairSink& yield);
// One arrival station: each stop from its train's origin, unless the train starts there;
// with `endingHereOnly`, only trains that end there. A stop's train and its origin stop
// come from `trains`.
void walkArrivals(const data::TimetableDb& db, StopRange arrivals, bool endingHereOnly, LastTrainFacts& trains,
                  const PairSink& yield);

} // namespace mocheng::query
