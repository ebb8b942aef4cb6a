#include "query/stop_walks.h"

#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"

#include <algorithm>

namespace mocheng::query {
namespace {

namespace S = data::StopsLayout;
using Candidate = PairWalkScratch::Candidate;

// A train index text folded for the case-insensitive equality of the pair test, packed
// with its length so that a cut field never equals a whole one.
std::uint64_t trainKey(std::string_view trainIndex) {
    std::uint64_t key = trainIndex.size();
    for (char ch : trainIndex.substr(0, 6)) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        key = key << 8 | c;
    }
    return key;
}

// The ends of a stop's train, read straight from its record: the walks need nothing else
// of it, so they do not parse the whole record (its tariff part may even sit in another
// table). nullopt when the stop names no train.
struct TrainEnds {
    std::string_view originStation, terminalStation, originStop, terminalStop;
};

std::optional<TrainEnds> trainEndsOfStop(const data::TimetableDb& db, std::string_view stopRecord) {
    namespace T = data::TrainsLayout;
    const std::string_view train =
        db.readRecord(data::Table::Trains, data::toNumber(data::field(stopRecord, S::trainIndex)));
    if (train.empty()) return std::nullopt;
    return TrainEnds{data::field(train, T::originStation), data::field(train, T::terminalStation),
                     data::field(train, T::originStop), data::field(train, T::terminalStop)};
}

} // namespace

StopRange clampedStops(const data::TimetableDb& db, int first, int last) {
    StopRange r{first < 0 ? 0 : first, last};
    const int count = db.recordCount(data::Table::Stops);
    if (r.last > count - 1) r.last = count - 1;
    return r;
}

std::optional<int> stopIndexOf(const data::TimetableDb& db, std::string_view stopField) {
    const std::string_view digits = data::trimRight(data::trimLeft(stopField));
    if (digits.empty() || !data::isAllDigits(digits)) return std::nullopt;
    const int index = data::toNumber(digits);
    if (index == data::kNoneNumber6 || index >= db.recordCount(data::Table::Stops)) return std::nullopt;
    if (db.readRecord(data::Table::Stops, index).empty()) return std::nullopt;
    return index;
}

void walkPairs(const data::TimetableDb& db, StopRange deps, StopRange arrs, PairWalkScratch& scratch,
               const PairSink& yield) {
    // The arrival stops are indexed by train once, so that each departure stop visits
    // only the arrival stops of its own train, still in increasing index order: the pairs
    // come out exactly as from the plain double loop, without its |dep| x |arr| reads.
    std::vector<Candidate>& byTrain = scratch.arrivalsByTrain;
    byTrain.clear();
    for (int a = arrs.first; a <= arrs.last; ++a) {
        const std::string_view rec = db.readRecord(data::Table::Stops, a);
        if (!rec.empty()) byTrain.push_back({trainKey(data::field(rec, S::trainIndex)), a});
    }
    auto byTrainThenIndex = [](const Candidate& x, const Candidate& y) {
        return x.trainKey != y.trainKey ? x.trainKey < y.trainKey : x.stopIndex < y.stopIndex;
    };
    std::sort(byTrain.begin(), byTrain.end(), byTrainThenIndex);

    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = db.readRecord(data::Table::Stops, d);
        if (rec.empty()) continue;
        const std::uint64_t key = trainKey(data::field(rec, S::trainIndex));
        auto it = std::lower_bound(byTrain.begin(), byTrain.end(), Candidate{key, -1}, byTrainThenIndex);
        const std::string_view seq = data::field(rec, S::stopSeq);
        for (; it != byTrain.end() && it->trainKey == key; ++it) {
            const std::string_view arec = db.readRecord(data::Table::Stops, it->stopIndex);
            if (data::compareNoCase(seq, data::field(arec, S::stopSeq)) >= 0) continue;
            yield({d, it->stopIndex});
        }
    }
}

void walkDepartures(const data::TimetableDb& db, StopRange deps, const PairSink& yield) {
    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = db.readRecord(data::Table::Stops, d);
        if (rec.empty()) continue;
        const std::optional<TrainEnds> train = trainEndsOfStop(db, rec);
        if (!train) continue;
        const std::optional<int> terminal = stopIndexOf(db, train->terminalStop);
        if (!terminal || train->terminalStation == data::field(rec, S::stationIndex)) continue;
        yield({d, *terminal});
    }
}

void walkArrivals(const data::TimetableDb& db, StopRange arrs, bool endingHereOnly, const PairSink& yield) {
    for (int a = arrs.first; a <= arrs.last; ++a) {
        const std::string_view rec = db.readRecord(data::Table::Stops, a);
        if (rec.empty()) continue;
        const std::optional<TrainEnds> train = trainEndsOfStop(db, rec);
        if (!train) continue;
        const std::string_view station = data::field(rec, S::stationIndex);
        const std::optional<int> origin = stopIndexOf(db, train->originStop);
        if (!origin || train->originStation == station) continue;
        if (endingHereOnly && train->terminalStation != station) continue;
        yield({*origin, a});
    }
}

} // namespace mocheng::query
