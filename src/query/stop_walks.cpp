#include "query/stop_walks.h"

#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"

#include <cstring>


namespace mocheng::query {
namespace {

namespace S = data::StopsLayout;
using Candidate = PairWalkScratch::Candidate;

// A train index text folded for the case-insensitive equality of the pair test, packed
// with its length so that a cut field never equals a whole one. A whole field (five
// bytes) is folded in one word: the bytes 'A'..'Z' get 0x20 added.
std::uint64_t trainKey(std::string_view trainIndex) {
    constexpr std::size_t kWhole = S::trainIndex.width;
    static_assert(kWhole < 8);
    if (trainIndex.size() == kWhole) {
        constexpr std::uint64_t ones = 0x0101010101010101ull, high = 0x80 * ones;
        std::uint64_t x = 0;
        std::memcpy(&x, trainIndex.data(), kWhole);
        // No byte with bit 0x40 (digits, blanks): no letter to fold, as in nearly every field.
        if ((x & 0x40 * ones) == 0) return x | std::uint64_t{kWhole} << 56;
        const std::uint64_t low7 = x & ~high;
        const std::uint64_t atLeastA = low7 + (0x80 - 'A') * ones; // high bit: low7 >= 'A'
        const std::uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * ones; // high bit: low7 > 'Z'
        const std::uint64_t upper = atLeastA & ~aboveZ & ~x & high;
        return (x | upper >> 2) | std::uint64_t{kWhole} << 56;
    }
    std::uint64_t key = trainIndex.size();
    for (char ch : trainIndex) {
        auto c = static_cast<unsigned char>(ch);
        if (static_cast<unsigned>(c - 'A') < 26u) c |= 0x20;
        key = key << 8 | c;
    }
    return key;
}

// The slot of a key in a table of 2^bits slots: the key's top bits after a multiplication
// that spreads the digits of a number over them.
std::size_t slotOf(std::uint64_t key, int bits) { return (key * 0x9E3779B97F4A7C15ull) >> (64 - bits); }

// The Stops records of a range, read straight when the whole range is inside the table and
// already checked, else one at a time with readRecord's checks (the first query's walks
// check the blocks they read).
class RangeReader {
public:
    RangeReader(const data::TimetableDb& db, StopRange r)
        : db_(db), ready_(db.recordsReady(data::Table::Stops, r.first, r.last)) {}
    std::string_view operator()(int index) const {
        return ready_ ? db_.readReadyRecord(data::Table::Stops, index) : db_.readRecord(data::Table::Stops, index);
    }

private:
    const data::TimetableDb& db_;
    bool ready_;
};

} // namespace

StopRange clampedStops(const data::TimetableDb& db, int first, int last) {
    StopRange r{first < 0 ? 0 : first, last};
    const int count = db.recordCount(data::Table::Stops);
    if (r.last > count - 1) r.last = count - 1;
    return r;
}

std::optional<int> stopIndexOf(const data::TimetableDb& db, std::string_view stopField) {
    const EndStop stop = endStopOf(db, stopField);
    return stop.index >= 0 ? std::optional<int>(stop.index) : std::nullopt;
}

void walkPairs(const data::TimetableDb& db, StopRange deps, StopRange arrs, PairWalkScratch& scratch,
               const PairSink& yield) {
    // The arrival stops are chained by train once, so that each departure stop visits
    // only the arrival stops of its own train, still in increasing index order: the pairs
    // come out exactly as from the plain double loop, without its |dep| x |arr| reads.
    std::vector<Candidate>& arrivals = scratch.arrivals;
    std::vector<int>& chains = scratch.chains;
    arrivals.clear();
    const int count = arrs.last >= arrs.first ? arrs.last - arrs.first + 1 : 0;
    int bits = 4;
    while ((std::size_t{1} << bits) < 2 * static_cast<std::size_t>(count)) ++bits;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    chains.assign(mask + 1, -1);
    // The slot of a train's chain: its own, or the empty one where it would go.
    auto slotOfTrain = [&](std::uint64_t key) {
        std::size_t slot = slotOf(key, bits);
        while (chains[slot] >= 0 && arrivals[static_cast<std::size_t>(chains[slot])].trainKey != key)
            slot = (slot + 1) & mask;
        return slot;
    };
    // Last stop first: each stop goes in front of its train's chain.
    const RangeReader arrivalStop(db, arrs);
    for (int a = arrs.last; a >= arrs.first; --a) {
        const std::string_view rec = arrivalStop(a);
        if (rec.empty()) continue;
        const std::uint64_t key = trainKey(data::field(rec, S::trainIndex));
        const std::size_t slot = slotOfTrain(key);
        arrivals.push_back({key, rec, a, chains[slot]});
        chains[slot] = static_cast<int>(arrivals.size() - 1);
    }

    const RangeReader departureStop(db, deps);
    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = departureStop(d);
        if (rec.empty()) continue;
        const std::uint64_t key = trainKey(data::field(rec, S::trainIndex));
        const std::size_t slot = slotOfTrain(key);
        const std::string_view seq = data::field(rec, S::stopSeq);
        for (int c = chains[slot]; c >= 0; c = arrivals[static_cast<std::size_t>(c)].next) {
            const Candidate& arrival = arrivals[static_cast<std::size_t>(c)];
            if (data::compareFields(seq, data::field(arrival.record, S::stopSeq)) >= 0) continue;
            yield({d, arrival.stopIndex, rec, arrival.record});
        }
    }
}

void walkDepartures(const data::TimetableDb& db, StopRange deps, LastTrainFacts& trains, const PairSink& yield) {
    const RangeReader stop(db, deps);
    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = stop(d);
        if (rec.empty()) continue;
        const int trainIndex = data::toNumber(data::field(rec, S::trainIndex));
        const TrainFacts* train = trains.of(db, trainIndex);
        if (!train) continue;
        const EndStop& terminal = train->terminalStop;
        if (terminal.index < 0 || data::sameField(train->train.terminalStation(), data::field(rec, S::stationIndex)))
            continue;
        yield({d, terminal.index, rec, terminal.record, trainIndex});
    }
}

void walkArrivals(const data::TimetableDb& db, StopRange arrs, bool endingHereOnly, LastTrainFacts& trains,
                  const PairSink& yield) {
    const RangeReader stop(db, arrs);
    for (int a = arrs.first; a <= arrs.last; ++a) {
        const std::string_view rec = stop(a);
        if (rec.empty()) continue;
        const int trainIndex = data::toNumber(data::field(rec, S::trainIndex));
        const TrainFacts* train = trains.of(db, trainIndex);
        if (!train) continue;
        const std::string_view station = data::field(rec, S::stationIndex);
        const EndStop& origin = train->originStop;
        if (origin.index < 0 || data::sameField(train->train.originStation(), station)) continue;
        if (endingHereOnly && !data::sameField(train->train.terminalStation(), station)) continue;
        // The origin stop's own train field names the row's train; mostly the same text.
        const bool sameTrain =
            data::sameField(data::field(origin.record, S::trainIndex), data::field(rec, S::trainIndex));
        yield({origin.index, a, origin.record, rec, sameTrain ? trainIndex : StopPair::kTrainUnread});
    }
}

} // namespace mocheng::query
