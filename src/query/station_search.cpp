// The station-to-station driver and its three walks over the stop ranges.

#include "data/record.h"
#include "data/station_lookup.h"
#include "query/query_session.h"

#include <algorithm>

namespace mocheng::query {
namespace {

namespace S = data::StopsLayout;

bool endsWithFullWidthBlank(std::string_view s) {
    return s.size() >= 2 && s.substr(s.size() - 2) == data::kFullWidthBlank;
}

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

} // namespace

Outcome QuerySession::searchStationToStation() {
    std::string& dep = departureText;
    std::string& arr = arrivalText;
    // Less than two Chinese characters is not a station name yet.
    auto tooShort = [](const std::string& s) { return !s.empty() && s.size() <= 3; };
    if (dep.empty() && arr.empty()) return Outcome::Ignored;
    if (tooShort(dep) || tooShort(arr)) {
        // No query runs; the list must not go on showing the previous stations' trains
        // under the names now typed.
        resultSet.reset();
        resultTable.deleteAllRows();
        writeResultCount();
        return Outcome::Ignored;
    }

    if (endsWithFullWidthBlank(dep)) dep.resize(dep.size() - 2);
    // An arrival equal to the departure but for its "　" keeps it: the arrival lookup
    // treats such a text specially.
    if (endsWithFullWidthBlank(arr) && std::string_view(arr).substr(0, arr.size() - 2) != dep)
        arr.resize(arr.size() - 2);

    resultSet.reset();
    resultTable.setRedraw(false);
    resultTable.deleteAllRows();
    // The count follows the list, also when the search stops before listing a row.
    writeResultCount();

    if (dep.empty()) {
        if (!findArrivalStation()) {
            resultTable.setRedraw(true);
            return Outcome::Refused;
        }
        walkArrivals();
    } else if (!arr.empty()) {
        if (!findDepartureStation() || !findArrivalStation()) {
            resultTable.setRedraw(true);
            return Outcome::Refused;
        }
        walkPairs();
    } else {
        if (!findDepartureStation()) {
            resultTable.setRedraw(true);
            return Outcome::Refused;
        }
        walkDepartures();
    }
    writeResultCount();
    return Outcome::Ran;
}

void QuerySession::walkPairs() {
    // The arrival stops are indexed by train once, so that each departure stop visits
    // only the arrival stops of its own train, still in increasing index order: the rows
    // come out exactly as from the plain double loop, without its |dep| x |arr| reads.
    const StopRange deps = clampedStops(depFirstStop, depLastStop);
    const StopRange arrs = clampedStops(arrFirstStop, arrLastStop);
    arrivalsByTrain_.clear();
    for (int a = arrs.first; a <= arrs.last; ++a) {
        const std::string_view rec = db.readRecord(data::Table::Stops, a);
        if (!rec.empty()) arrivalsByTrain_.push_back({trainKey(data::field(rec, S::trainIndex)), a});
    }
    auto byTrainThenIndex = [](const ArrivalCandidate& x, const ArrivalCandidate& y) {
        return x.trainKey != y.trainKey ? x.trainKey < y.trainKey : x.stopIndex < y.stopIndex;
    };
    std::sort(arrivalsByTrain_.begin(), arrivalsByTrain_.end(), byTrainThenIndex);

    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = db.readRecord(data::Table::Stops, d);
        if (rec.empty()) continue;
        const std::uint64_t key = trainKey(data::field(rec, S::trainIndex));
        auto it = std::lower_bound(arrivalsByTrain_.begin(), arrivalsByTrain_.end(),
                                   ArrivalCandidate{key, -1}, byTrainThenIndex);
        if (it == arrivalsByTrain_.end() || it->trainKey != key) continue; // no stop of its train
        data::parseStop(db, rec, departureStop);
        for (; it != arrivalsByTrain_.end() && it->trainKey == key; ++it) {
            const std::string_view arec = db.readRecord(data::Table::Stops, it->stopIndex);
            if (data::compareNoCase(departureStop.stopSeq, data::field(arec, S::stopSeq)) >= 0) continue;
            data::parseStop(db, arec, arrivalStop);
            buildRow();
        }
    }
}

void QuerySession::walkDepartures() {
    const StopRange deps = clampedStops(depFirstStop, depLastStop);
    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = db.readRecord(data::Table::Stops, d);
        if (rec.empty()) continue;
        data::parseStop(db, rec, departureStop);
        const std::string_view train =
            db.readRecord(data::Table::Trains, data::toNumber(departureStop.trainIndex));
        if (train.empty()) continue;
        data::parseTrain(db, train, currentTrain);
        const std::optional<int> terminal = stopIndexOf(currentTrain.terminalStop());
        if (!terminal || currentTrain.terminalStation() == departureStop.stationIndex) continue;
        data::parseStop(db, db.readRecord(data::Table::Stops, *terminal), arrivalStop);
        buildRow();
    }
}

void QuerySession::walkArrivals(bool endingHereOnly) {
    const StopRange arrs = clampedStops(arrFirstStop, arrLastStop);
    for (int a = arrs.first; a <= arrs.last; ++a) {
        const std::string_view rec = db.readRecord(data::Table::Stops, a);
        if (rec.empty()) continue;
        data::parseStop(db, rec, arrivalStop);
        const std::string_view train =
            db.readRecord(data::Table::Trains, data::toNumber(arrivalStop.trainIndex));
        if (train.empty()) continue;
        data::parseTrain(db, train, currentTrain);
        const std::optional<int> origin = stopIndexOf(currentTrain.originStop());
        if (!origin || currentTrain.originStation() == arrivalStop.stationIndex) continue;
        if (endingHereOnly && currentTrain.terminalStation() != arrivalStop.stationIndex) continue;
        data::parseStop(db, db.readRecord(data::Table::Stops, *origin), departureStop);
        buildRow();
    }
}

} // namespace mocheng::query
