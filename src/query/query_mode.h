#pragma once
// Which kind of query produced the rows. The row builder, the filter, the date change and
// the Enter key of the train number box read it. The numbers are those of the JSON output.

namespace mocheng::query {

enum class QueryMode : int {
    StationToStation = 0,     // 查询, 反向
    TrainNumber = 1,          // 车次 查询
    TrainBetweenStations = 2, // 结合站名: one train number between the two stations
    AllFares = 3,             // 所有票价; also left by 反向 when it found nothing
    TransferFirstLeg = 4,     // 中转, to the transfer station
    TransferSecondLeg = 5,    // 中转, from the transfer station
    TimetableDepartures = 6,  // 车站 查询, the trains leaving the station
    TimetableArrivals = 7,    // 车站 查询, the trains ending there
    StationTimetable = 8,     // 车站 查询 before its search runs
};

constexpr int modeNumber(QueryMode m) { return static_cast<int>(m); }

} // namespace mocheng::query
