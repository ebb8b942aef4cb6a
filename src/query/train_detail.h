#pragma once
// The train detail window's contents: the stop list of a listed row's train as it runs
// for the travel date, with the day of each stop, the speed since the stop before, the
// totals of the title and the blue stretch of the row's own journey.

#include "query/query_session.h"
#include "query/result_table.h"

#include <optional>
#include <string>
#include <vector>

namespace mocheng::query {

struct StopLine {
    std::string numberAtStop; // a blank and the number the train bears at the stop
    std::string seq;          // the line's number, from 1
    std::string lineStation;  // without a trailing "　"
    std::string kmFromFirst;  // from the first listed stop
    std::string arriveText;   // HH:MM; empty at the route's first stop
    std::string departText;   // HH:MM; empty at the route's last stop
    std::string dayLabel;     // 当天, 第二天, ... counted from the first listed stop
    std::string speedText;    // km/h from the line before; empty on the first line and
                              // when no time passes between the two
    std::string arriveRaw;    // HHMM used for the line (after a time-change rule)
    std::string departRaw;
    std::string dayDiff; // day digit minus the first listed stop's
    Colour textColour = kBlack;
    Colour backColour = kWhite;
};

struct TrainDetail {
    int lastStopLine = -1;
    std::string detailFromStation;
    std::string detailToStation;
    std::string averageSpeed; // km/h over the listed run; empty when it takes no time
    std::string totalKm;
    std::string totalDuration; // HH:MM
    std::string detailTrainNumber;
    std::vector<StopLine> stopLines; // in route order, as many as the train lists

    // 车次:<number>历时<HH:MM>时速<speed>km/h全程<km>km
    std::string title() const;
};

// The detail of list item `item` of the session's result list; nothing when the item does
// not exist or no row of the result set matches its four identifying columns.
std::optional<TrainDetail> computeTrainDetail(const QuerySession& session, int item);

// The window's list: 车次, 站序, 车站, 里程, 到时, 发时, 天数, 时速, coloured per line,
// with sorting switched off.
void fillDetailTable(const TrainDetail& detail, ResultTable& table);

} // namespace mocheng::query
