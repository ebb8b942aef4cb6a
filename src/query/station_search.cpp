// The station-to-station driver; its three walks (stop_walks.cpp) yield stop pairs that
// the row builder turns into rows.

#include "data/record.h"
#include "data/station_lookup.h"
#include "query/query_session.h"
#include "query/stop_walks.h"

namespace mocheng::query {
namespace {

bool endsWithFullWidthBlank(std::string_view s) {
    return s.size() >= 2 && s.substr(s.size() - 2) == data::kFullWidthBlank;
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
    LastTrainFacts trains(&stationNames_, &trainFacts_);
    query::walkPairs(db, clampedStops(depFirstStop, depLastStop), clampedStops(arrFirstStop, arrLastStop), pairScratch_,
                     [&](const StopPair& p) { buildRowOf(p, trains); });
}

void QuerySession::walkDepartures() {
    LastTrainFacts trains(&stationNames_, &trainFacts_);
    query::walkDepartures(db, clampedStops(depFirstStop, depLastStop), trains, [&](const StopPair& p) { buildRowOf(p, trains); });
}

void QuerySession::walkArrivals(bool endingHereOnly) {
    LastTrainFacts trains(&stationNames_, &trainFacts_);
    query::walkArrivals(db, clampedStops(arrFirstStop, arrLastStop), endingHereOnly, trains,
                        [&](const StopPair& p) { buildRowOf(p, trains); });
}

} // namespace mocheng::query
