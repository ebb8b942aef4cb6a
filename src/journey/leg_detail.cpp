/*
 * Gets the train detail of one leg by running the station-to-station query again for the leg's day
 * and finding the leg's train in its table. The row from journeyRows supplies the number and
 * departure time to look for, and computeTrainDetail then works on the session that holds the
 * matching item.
 */
#include "journey/leg_detail.h"

#include "base/prompter.h"
#include "data/record.h"
#include "data/records.h"
#include "journey/journey_rows.h"
#include "query/display_columns.h"
#include "query/query_session.h"

namespace mocheng::journey {

std::optional<query::TrainDetail> legDetail(const DayNetwork& net, const Journey& journey, std::size_t leg) {
    if (leg >= journey.legs.size()) return std::nullopt;
    const JourneyRows rows = journeyRows(net, journey);
    const query::ResultRow& row = rows.legs[leg];
    const Leg& l = journey.legs[leg];
    const auto stops = net.stopsOf(l.trip);
    const TripStop& from = stops[static_cast<std::size_t>(l.fromPos)];
    const TripStop& to = stops[static_cast<std::size_t>(l.toPos)];

    // The station-to-station list of the leg's day between exactly those two stations.
    base::RecordingPrompter quiet;
    // Rounded down, so a departure before the travel date's midnight belongs to the day before:
    // -30 gives -1, 1500 gives 1.
    const int day = from.depart >= 0 ? from.depart / 1440 : -((-from.depart + 1439) / 1440);
    query::QuerySession session(
        net.db(), quiet, std::chrono::year_month_day{std::chrono::sys_days{net.date()} + std::chrono::days{day}});
    session.setFilter(query::Filter::ExactNames, true);
    session.setInputText(query::Input::Departure, std::string(data::stationNameOf(net.db(), from.station)));
    session.setInputText(query::Input::Arrival, std::string(data::stationNameOf(net.db(), to.station)));
    if (session.runStationQuery() != query::Outcome::Ran) return std::nullopt;
    const query::ResultTable& table = session.table();
    const auto trimmed = [](std::string_view s) { return data::trimLeft(data::trimRight(s)); };
    std::string scratch;
    const std::string_view departs = query::rowText(row, query::RowField::DepartTime, scratch);
    for (int item = 0; item < table.rowCount(); ++item) {
        // Both the number and the departure text must match, and the first such item is taken. The
        // departure compared is the trip's own time, which journeyRows put into the row.
        if (trimmed(table.text(item, 0)) == query::trimmedTrainNumber(row) && table.text(item, 4) == departs)
            return query::computeTrainDetail(session, item);
    }
    return std::nullopt;
}

} // namespace mocheng::journey
