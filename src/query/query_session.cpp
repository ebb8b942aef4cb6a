#include "query/query_session.h"

#include "base/text_rules.h"
#include "data/record.h"
#include "data/station_lookup.h"
#include "query/query_texts.h"
#include "query/row_format.h"
#include "text/gb2312.h"

#include <utility>

namespace mocheng::query {
namespace {

using base::trimmed;

// ASCII letters upper-cased; the two bytes of a GB2312/GBK character are left alone (a
// GBK trail byte may look like a letter).
std::string upperCased(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x80)
            ++i;
        else if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool endsWithFullWidthBlank(std::string_view s) {
    return s.size() >= 2 && s.substr(s.size() - 2) == data::kFullWidthBlank;
}

} // namespace

RowColours rowColours(const ResultRow& row) {
    // A departure at the train's first station names it with the very view of the route.
    const std::string_view from = row.fromStation, origin = row.originStation;
    const bool fromOrigin = (from.data() == origin.data() && from.size() == origin.size()) || from == origin;
    const Colour text = row.highlight == 1 ? kBlue : fromOrigin ? kRed : kBlack;
    return {text, row.runStatus == 1 ? kWhite : kLightGrey};
}

QuerySession::QuerySession(const data::TimetableDb& database, base::Prompter& prompts, std::chrono::year_month_day date)
    : db(database), prompter(prompts), travelDate(date), farePricer(database) {
    resultTable.declareColumns(queryTexts().queryColumns);
    listedTexts_.set = &resultSet;
    resultTable.bindRows(&listedTexts_);
    resultTable.setSortEnabled(true);
    // Before the first query slot 0, an empty row that is never shown, is the only row.
    resultSet.setLastRowIndex(0);
}

bool QuerySession::setInput(Input which, std::string_view utf8) {
    const std::optional<std::string> gb = text::fromUtf8(utf8);
    if (!gb) {
        const QueryTexts& t = queryTexts();
        prompter.inform(which == Input::TrainNumber ? t.trainNumberNotGb : t.stationNotGb);
        return false;
    }
    std::string value = trimmed(*gb);
    switch (which) {
    case Input::Departure: departureText = std::move(value); break;
    case Input::Arrival: arrivalText = std::move(value); break;
    case Input::TrainNumber: trainNumberText = std::move(value); break;
    case Input::Station: stationText = std::move(value); break;
    }
    return true;
}

Outcome QuerySession::runStationQuery() {
    if (departureText.empty() && arrivalText.empty()) {
        prompter.inform(queryTexts().stationsEmpty);
        return Outcome::Refused;
    }
    queryMode = QueryMode::StationToStation;
    // The refresh lists every row afresh, so the search builds and filters them unlisted.
    listingDeferred_ = true;
    const Outcome outcome = searchStationToStation();
    listingDeferred_ = false;
    refreshList();
    return outcome;
}

Outcome QuerySession::runReverseQuery() {
    if (departureText.empty() && arrivalText.empty()) {
        prompter.inform(queryTexts().stationsEmpty);
        return Outcome::Refused;
    }
    std::swap(departureText, arrivalText);
    queryMode = QueryMode::StationToStation;
    const Outcome outcome = searchStationToStation();
    // Nothing listed: the list refresh then shows any row between the two stations, and
    // Enter in the train number box means 所有票价.
    if (resultTable.rowCount() == 0) queryMode = QueryMode::AllFares;
    refreshList();
    return outcome;
}

Outcome QuerySession::runTrainWithStations() {
    trainNumberText = upperCased(trimmed(trainNumberText));
    departureText = trimmed(departureText);
    arrivalText = trimmed(arrivalText);
    const QueryTexts& t = queryTexts();
    if (trainNumberText.empty()) {
        prompter.inform(t.trainNumberEmpty);
        return Outcome::Refused;
    }
    if (departureText.empty() && arrivalText.empty()) {
        prompter.inform(t.stationsEmpty);
        return Outcome::Refused;
    }
    queryMode = QueryMode::TrainBetweenStations;
    const Outcome outcome = searchStationToStation();
    // No refresh follows (the rows were filtered for this train as they were built), so
    // the list is switched back on here rather than left without redrawing.
    resultTable.setRedraw(true);
    return outcome;
}

void QuerySession::setFilter(Filter which, bool checked) {
    filters[which] = checked;
    refreshList();
}

void QuerySession::changeTravelDate(std::chrono::year_month_day date) {
    if (!date.ok()) return;
    travelDate = date;
    switch (queryMode) {
    case QueryMode::StationToStation:
        if (!departureText.empty() || !arrivalText.empty()) runStationQuery();
        break;
    case QueryMode::TrainNumber:
    case QueryMode::AllFares: // also after 所有票价: the train number query runs, as the page always did
        if (!trainNumberText.empty()) runTrainNumberQuery();
        break;
    case QueryMode::TimetableArrivals:
        if (!stationText.empty()) runStationTimetable();
        break;
    default: // transfers and the combined query keep their rows
        break;
    }
}

void QuerySession::clickRow(int item) {
    if (queryMode != QueryMode::StationToStation || item < 0 || item >= resultTable.rowCount()) return;
    trainNumberText.assign(data::trimLeft(resultTable.text(item, 0)));
}

bool QuerySession::findStation(std::string& text, int& first, int& last, std::string_view message, bool silent) {
    text = data::stationKey(text);
    const std::optional<data::StationHit> hit = data::findStationByName(db, text);
    if (!hit) {
        if (!silent) prompter.inform(message);
        return false;
    }
    text.resize(data::trimRight(text).size());
    first = hit->firstStop;
    last = hit->lastStop;
    return true;
}

bool QuerySession::findDepartureStation() {
    return findStation(departureText, depFirstStop, depLastStop, queryTexts().noDepartureStation, false);
}

bool QuerySession::findArrivalStation() {
    const bool silent = endsWithFullWidthBlank(arrivalText);
    return findStation(arrivalText, arrFirstStop, arrLastStop, queryTexts().noArrivalStation, silent);
}

StopRange QuerySession::clampedStops(int first, int last) const { return query::clampedStops(db, first, last); }

void QuerySession::writeResultCount() { writeNumber(resultCountText, resultTable.rowCount()); }

} // namespace mocheng::query
