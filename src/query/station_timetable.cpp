// The station timetable: every train leaving the station (to its terminal) and, in blue,
// every train ending there (from its origin), interleaved by their time at the station.

#include "data/record.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "query/search_texts.h"

#include <utility>

namespace mocheng::query {

Outcome QuerySession::runStationTimetable() {
    if (stationText.empty()) {
        prompter.inform(searchTexts().stationEmpty);
        return Outcome::Refused;
    }
    queryMode = QueryMode::StationTimetable;
    // The refresh lists every row again from the start, so the search only builds and
    // filters them (the filter's changes to the rows are what the refresh sees).
    listingDeferred_ = true;
    const Outcome outcome = searchStationTimetable();
    listingDeferred_ = false;
    refreshList();
    return outcome;
}

Outcome QuerySession::searchStationTimetable() {
    // Less than two Chinese characters: the refresh that follows shows the previous rows.
    if (stationText.size() <= 3) return Outcome::Ignored;

    std::string savedDeparture = departureText;
    std::string savedArrival = arrivalText;
    auto restore = [&] {
        departureText = std::move(savedDeparture);
        arrivalText = std::move(savedArrival);
    };

    resultSet.reset();
    resultTable.setRedraw(false);
    resultTable.deleteAllRows();
    // The count follows the list, also when the search stops before listing a row.
    writeResultCount();

    // Departures: a train passing through leaves the station, so it is listed once, here.
    queryMode = QueryMode::TimetableDepartures;
    departureText = stationText;
    arrivalText.clear();
    if (!findDepartureStation()) {
        restore();
        resultTable.setRedraw(true);
        return Outcome::Refused;
    }
    walkDepartures();

    // Arrivals: only the trains that end here.
    queryMode = QueryMode::TimetableArrivals;
    departureText.clear();
    arrivalText = stationText;
    if (!findArrivalStation()) {
        restore();
        resultTable.setRedraw(true);
        return Outcome::Refused;
    }
    walkArrivals(true);

    resultTable.sortBy(kSortKeyColumn, true);
    writeResultCount();
    restore();
    return Outcome::Ran;
}

} // namespace mocheng::query
