/*
 * Turns a planned journey into one result row per leg with the changes between them, and looks up
 * stations, shown names and fares for that work. For each leg a single QuerySession is moved to
 * the day the leg leaves and builds the row, whose clock times are then replaced by the trip's
 * own. The lowest fare of each row goes into a total that is given only when no leg lacks one.
 */
#include "journey/journey_rows.h"

#include "base/prompter.h"
#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"
#include "fare/fare_text.h"
#include "query/calendar.h"
#include "query/query_session.h"
#include "text/gb2312.h"

#include <algorithm>
#include <charconv>

namespace mocheng::journey {
namespace {

// A fare as the amount its text reads as; "－", an empty text and amounts not above 0 are
// none. Below 2^53 tenths the quotient is the double nearest the decimal text, as reading
// the text gives; larger amounts (of damaged data only) are read from their text.
std::optional<double> amount(const fare::Fare& fare) {
    if (fare.form != fare::FareForm::Shown && fare.form != fare::FareForm::OneDecimal) return std::nullopt;
    if (fare.tenths <= 0) return std::nullopt;
    if (fare.tenths < (fare::Tenths{1} << 53)) return static_cast<double>(fare.tenths) / 10;
    std::string scratch;
    const std::string_view t = fare::fareText(fare, scratch);
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

std::optional<double> lowestOf(std::initializer_list<fare::Fare> fares) {
    std::optional<double> best;
    for (const fare::Fare& f : fares)
        if (const std::optional<double> v = amount(f); v && (!best || *v < *best)) best = v;
    return best;
}

// Rounds down, so minutes before midnight belong to the day before: -1 gives -1 and -1441 gives
// -2, where plain division would give 0 and -1.
int dayOf(int minutes) { return minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440); }

} // namespace

std::optional<double> lowestFare(const query::ResultRow& r) {
    const fare::FareSet& f = r.fares();
    // Berths count only when no seat has a fare, so a seat at 150 is returned even beside a berth
    // at 100.
    if (auto seat = lowestOf({f.hardSeat, f.softSeat, f.firstClass, f.secondClass})) return seat;
    return lowestOf({f.hardBerths[0], f.hardBerths[1], f.hardBerths[2], f.softBerths[0], f.softBerths[1]});
}

std::vector<int> stationsNamed(const data::TimetableDb& db, std::string_view name, bool exact) {
    const std::optional<data::StationHit> hit = data::findStationByName(db, name);
    if (!hit) return {};
    std::vector<int> out{hit->stationIndex};
    if (exact) return out;
    // The hit's stop range includes its last index; both ends are clamped to the Stops table.
    const int last = std::min(hit->lastStop, db.recordCount(data::Table::Stops) - 1);
    for (int i = std::max(0, hit->firstStop); i <= last; ++i) {
        const std::string_view stop = db.readRecord(data::Table::Stops, i);
        if (stop.empty()) continue;
        const int s = data::numberField(stop, data::StopsLayout::stationIndex);
        // The index comes from record data, so it is range-checked; the search keeps each station
        // once, with the hit itself first.
        if (s >= 0 && s < db.recordCount(data::Table::Stations) && std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    }
    return out;
}

const std::string& noViaStationText() {
    static const std::string text = text::gb("无此经过站！");
    return text;
}

std::string shownStationName(const data::TimetableDb& db, int station) {
    std::string_view name = data::stationNameOf(db, station);
    // At most one trailing two-byte blank is removed.
    if (name.size() >= 2 && name.substr(name.size() - 2) == data::kFullWidthBlank) name.remove_suffix(2);
    return std::string(name);
}

// The legs hold positions within `net`, so the journey must have been planned on this same
// network.
JourneyRows journeyRows(const DayNetwork& net, const Journey& journey) {
    const data::TimetableDb& db = net.db();
    base::RecordingPrompter quiet;
    query::QuerySession session(db, quiet, net.date());
    JourneyRows out;
    double total = 0;
    bool priced = true;
    for (std::size_t i = 0; i < journey.legs.size(); ++i) {
        const Leg& leg = journey.legs[i];
        const auto stops = net.stopsOf(leg.trip);
        const TripStop& a = stops[static_cast<std::size_t>(leg.fromPos)];
        const TripStop& b = stops[static_cast<std::size_t>(leg.toPos)];
        // The row the station-to-station query lists for this leg on the day it leaves.
        session.setTravelDate(std::chrono::year_month_day{query::Day{net.date()} + std::chrono::days{dayOf(a.depart)}});
        // If no row can be built, this default one is still added, keeping out.legs in step with
        // journey.legs.
        query::ResultRow row;
        if (session.buildRowOf({a.stopRecord, b.stopRecord}))
            row = session.rows().row(session.rows().lastRowIndex());
        // The times the trip has, dated rules applied.
        const auto clock = [](int minutes) { return query::RowTime::ofMinutes(minutes - dayOf(minutes) * 1440); };
        // Must follow the row's assignment, which would overwrite it. The day is dropped: minute
        // 1510 becomes 01:10.
        row.departTime = clock(a.depart);
        row.arriveTime = clock(b.arrive);
        if (const std::optional<double> f = lowestFare(row))
            total += *f;
        else
            priced = false;
        out.legs.push_back(std::move(row));
        if (i + 1 < journey.legs.size()) {
            const Leg& next = journey.legs[i + 1];
            const TripStop& on = net.stopsOf(next.trip)[static_cast<std::size_t>(next.fromPos)];
            // Both times count from the same midnight, so a wait across days needs no correction:
            // arriving at 1430 and leaving at 1470 gives 40.
            out.changes.push_back({b.station, on.station, on.depart - b.arrive});
        }
    }
    if (priced) out.fareTotal = total;
    return out;
}

} // namespace mocheng::journey
