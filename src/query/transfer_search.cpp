// The transfer search: stations reached from the departure station and left towards the
// arrival station, counted per side and summed over a city's stations; then both legs
// through the chosen station.

#include "query/transfer_search.h"

#include "data/record.h"
#include "data/station_lookup.h"
#include "query/display_columns.h"
#include "query/query_session.h"
#include "query/query_texts.h"
#include "query/row_format.h"
#include "query/search_texts.h"
#include "query/train_route.h"

#include <algorithm>

namespace mocheng::query {
namespace {

using data::Table;
constexpr std::size_t kNameWidth = data::StationsLayout::stationName.width;

// Start of the last character: a byte >= 0x80 begins a two-byte character.
std::size_t lastCharacterStart(std::string_view name) {
    std::size_t i = 0, last = 0;
    while (i < name.size()) {
        last = i;
        i += static_cast<unsigned char>(name[i]) >= 0x80 ? 2 : 1;
    }
    return last;
}

bool isDirection(std::string_view character) {
    for (const std::string& d : searchTexts().directions)
        if (character == d) return true;
    return false;
}

// Calls `each` with every sibling index, in the documented order, until it returns false.
template <class Each>
void forEachSibling(const data::TimetableDb& db, std::string_view name, Each each) {
    const std::optional<data::StationHit> hit = data::findStationByName(db, name);
    if (!hit) return;
    const std::string_view prefix = data::trimRight(name);
    // A direction character must still fit into the name field.
    if (prefix.size() + 2 > kNameWidth) return;
    const int count = db.recordCount(Table::Stations);

    auto nameAt = [&](int i) {
        return data::field(db.readRecord(Table::Stations, i), data::StationsLayout::stationName);
    };
    // Names beginning with the prefix stand together in the sorted table; a sibling is
    // one of them whose rest is exactly one direction character.
    auto inGroup = [&](std::string_view n) {
        return n.size() >= prefix.size() && data::compareNoCase(n.substr(0, prefix.size()), prefix) == 0;
    };
    auto isSibling = [&](std::string_view n) { return isDirection(data::trimRight(n.substr(prefix.size()))); };

    for (int i = hit->stationIndex - 1; i >= 0; --i) {
        const std::string_view n = nameAt(i);
        if (!inGroup(n)) break;
        if (isSibling(n) && !each(i)) return;
    }
    for (int i = hit->stationIndex + 1; i < count; ++i) {
        const std::string_view n = nameAt(i);
        if (!inGroup(n)) break;
        if (isSibling(n) && !each(i)) return;
    }
}

bool sameStop(const data::StopInfo& a, const data::StopInfo& b) {
    return a.stationIndex == b.stationIndex && a.stopSeq == b.stopSeq;
}

} // namespace

bool endsWithDirection(std::string_view name) {
    const std::size_t start = lastCharacterStart(name);
    return name.size() - start == 2 && isDirection(name.substr(start));
}

std::optional<int> baseStationOf(const data::TimetableDb& db, std::string_view name) {
    name = data::trimRight(name);
    if (!endsWithDirection(name)) return std::nullopt;
    const std::string_view base = name.substr(0, name.size() - 2);
    if (base.empty()) return std::nullopt;
    const std::optional<data::StationHit> hit = data::findStationByName(db, base);
    if (!hit) return std::nullopt;
    return hit->stationIndex;
}

std::vector<int> siblingStationsOf(const data::TimetableDb& db, std::string_view name) {
    std::vector<int> out;
    forEachSibling(db, name, [&](int i) {
        out.push_back(i);
        return true;
    });
    return out;
}

bool hasSiblingStations(const data::TimetableDb& db, std::string_view name) {
    bool any = false;
    forEachSibling(db, name, [&](int) {
        any = true;
        return false;
    });
    return any;
}

void QuerySession::findTransferStations() {
    TransferHandover& h = transferHandover;
    const int stationCount = db.recordCount(Table::Stations);
    std::vector<int> candidateOf(static_cast<std::size_t>(stationCount), -1);
    std::vector<TransferCandidate> all;
    auto stationOf = [&](const data::StopInfo& s) {
        const int v = data::toNumber(s.stationIndex);
        return v >= 0 && v < stationCount ? v : -1;
    };
    data::StopInfo end, stop;
    data::TrainInfo train;
    auto parseTrainOf = [&](const data::StopInfo& s) {
        const std::string_view rec = db.readRecord(Table::Trains, data::toNumber(s.trainIndex));
        if (rec.empty()) return false;
        data::parseTrain(db, rec, train);
        return true;
    };

    // Phase 1: every later stop of every train leaving the departure station.
    const StopRange deps = clampedStops(depFirstStop, depLastStop);
    for (int d = deps.first; d <= deps.last; ++d) {
        const std::string_view rec = db.readRecord(Table::Stops, d);
        if (rec.empty()) continue;
        data::parseStop(db, rec, end);
        if (!parseTrainOf(end)) continue;
        const RouteSpan route = routeOf(db, train);
        bool after = false;
        for (int j = route.first; j <= route.last; ++j) {
            const std::string_view stopRec = routeStop(db, j);
            if (stopRec.empty()) continue;
            data::parseStop(db, stopRec, stop);
            if (!after) {
                after = sameStop(stop, end);
                continue;
            }
            const int s = stationOf(stop);
            if (s < 0) continue;
            const int km = stop.km - end.km;
            if (candidateOf[s] < 0) {
                candidateOf[s] = static_cast<int>(all.size());
                all.push_back({s, km, 0, 1, 0});
            } else {
                TransferCandidate& c = all[static_cast<std::size_t>(candidateOf[s])];
                ++c.arrivingTrains;
                if (c.kmFromDeparture == 0) c.kmFromDeparture = km;
            }
        }
    }

    // Phase 2: every stop up to the arrival stop of every train reaching the arrival
    // station. A station not reached from the departure side joins only as part of a
    // city group. Whether a station is in one is kept per station (-1 not known yet).
    std::vector<signed char> inCityGroup(static_cast<std::size_t>(stationCount), -1);
    const StopRange arrs = clampedStops(arrFirstStop, arrLastStop);
    for (int a = arrs.first; a <= arrs.last; ++a) {
        const std::string_view rec = db.readRecord(Table::Stops, a);
        if (rec.empty()) continue;
        data::parseStop(db, rec, end);
        if (!parseTrainOf(end)) continue;
        const RouteSpan route = routeOf(db, train);
        for (int j = route.first; j <= route.last; ++j) {
            const std::string_view stopRec = routeStop(db, j);
            if (stopRec.empty()) continue;
            data::parseStop(db, stopRec, stop);
            const int s = stationOf(stop);
            if (s >= 0) {
                const int km = end.km - stop.km;
                if (candidateOf[s] >= 0) {
                    TransferCandidate& c = all[static_cast<std::size_t>(candidateOf[s])];
                    ++c.departingTrains;
                    if (c.kmToArrival == 0) c.kmToArrival = km;
                } else {
                    signed char& group = inCityGroup[static_cast<std::size_t>(s)];
                    if (group < 0) {
                        const std::string_view name = data::stationNameOf(db, s);
                        group = endsWithDirection(name) || hasSiblingStations(db, name) ? 1 : 0;
                    }
                    if (group == 1) {
                        candidateOf[s] = static_cast<int>(all.size());
                        all.push_back({s, 0, km, 0, 1});
                    }
                }
            }
            if (sameStop(stop, end)) break;
        }
    }

    // Phase 3: a directional station brings its city's plain name in; a plain name
    // collects the counts of its directional stations. Candidates added here are
    // examined in their turn.
    h.transferCandidates.clear();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const std::string_view name = data::stationNameOf(db, all[k].candidateStation);
        if (endsWithDirection(name)) {
            const std::optional<int> base = baseStationOf(db, name);
            if (base && *base < stationCount && candidateOf[*base] < 0) {
                candidateOf[*base] = static_cast<int>(all.size());
                all.push_back({*base, 0, 0, 0, 0});
            }
        } else {
            forEachSibling(db, name, [&](int i) {
                if (i < stationCount && candidateOf[i] >= 0) {
                    const TransferCandidate sibling = all[static_cast<std::size_t>(candidateOf[i])];
                    TransferCandidate& c = all[k];
                    if (c.kmFromDeparture == 0) c.kmFromDeparture = sibling.kmFromDeparture;
                    if (c.kmToArrival == 0) c.kmToArrival = sibling.kmToArrival;
                    c.arrivingTrains += sibling.arrivingTrains;
                    c.departingTrains += sibling.departingTrains;
                }
                return true;
            });
        }
        if (all[k].arrivingTrains > 0 && all[k].departingTrains > 0) h.transferCandidates.push_back(all[k]);
    }
    h.transferCandidateCount = static_cast<int>(h.transferCandidates.size());
}

Outcome QuerySession::runTransferQuery() {
    if (departureText.empty() || arrivalText.empty()) {
        prompter.inform(queryTexts().stationsEmpty);
        return Outcome::Refused;
    }
    resultSet.reset();
    resultTable.setRedraw(false);
    resultTable.deleteAllRows();
    // The count follows the list, also when the search stops before listing a row.
    writeResultCount();

    queryMode = QueryMode::TransferFirstLeg;
    TransferHandover& h = transferHandover;
    h.transferFrom = departureText;
    h.transferTo = arrivalText;
    h.transferStation.clear();
    h.transferCandidates.clear();
    h.transferCandidateCount = 0;
    if (!findDepartureStation() || !findArrivalStation()) {
        resultTable.setRedraw(true);
        return Outcome::Refused;
    }
    findTransferStations();
    return Outcome::Ran;
}

Outcome QuerySession::runTransferLegs() {
    // What the button handler does after the search: refresh, then both legs by time.
    // The refresh lists every row afresh, so the legs are built and filtered unlisted.
    listingDeferred_ = true;
    auto finish = [this](Outcome o) {
        listingDeferred_ = false;
        refreshList();
        resultTable.sortBy(kSortKeyColumn, true);
        resultTable.setRedraw(true);
        return o;
    };
    const TransferHandover& h = transferHandover;
    arrivalText = h.transferStation;
    if (arrivalText.empty()) return finish(Outcome::Ignored); // the dialog was cancelled

    // First leg, sorted by the arrival at the transfer station.
    queryMode = QueryMode::TransferFirstLeg;
    if (!findArrivalStation()) {
        resultTable.setRedraw(true);
        return finish(Outcome::Refused);
    }
    walkPairs();

    // Second leg, in blue, sorted by the departure from it.
    queryMode = QueryMode::TransferSecondLeg;
    departureText = h.transferStation;
    arrivalText = h.transferTo;
    if (!findDepartureStation() || !findArrivalStation()) {
        resultTable.setRedraw(true);
        return finish(Outcome::Refused);
    }
    walkPairs();
    departureText = h.transferFrom;
    return finish(Outcome::Ran);
}

void fillTransferTable(const data::TimetableDb& db, const TransferHandover& h, ResultTable& table) {
    if (table.columnCount() == 0) table.declareColumns(searchTexts().transferColumns);
    table.deleteAllRows();
    std::string name, total, km1, km2, arriving, departing;
    for (const TransferCandidate& c : h.transferCandidates) {
        name.assign("  ");
        name += data::stationNameOf(db, c.candidateStation);
        writeNumber(total, static_cast<long long>(c.kmFromDeparture) + c.kmToArrival);
        writeNumber(km1, c.kmFromDeparture);
        writeNumber(km2, c.kmToArrival);
        writeNumber(arriving, c.arrivingTrains);
        writeNumber(departing, c.departingTrains);
        const std::string_view texts[] = {name, total, km1, km2, arriving, departing};
        table.appendRow(texts);
    }
    table.setSortEnabled(true);
}

} // namespace mocheng::query
