#pragma once
// Checks a network against everything a data file needs (known stations and trains, times,
// routes, numbers, capacities of the index fields) and works out the orders and ranges the
// tables are written in. The table builder only formats what this returns.

#include "tools/network_source.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mocheng::tools {

struct CheckedNetwork {
    explicit CheckedNetwork(const NetworkSource& n) : net(n) {}

    const NetworkSource& net;

    // Station number in the data file -> position in net.stations (sorted by name).
    std::vector<int> stationOrder;
    std::unordered_map<std::string, int> stationByName; // name -> station number
    int stationOf(const std::string& name) const { return stationByName.at(name); }

    struct StationRanges {
        int firstStop = 0, lastStop = 0;
        int stationFaresFirst = -1, stationFaresLast = -1; // -1: none
        int keyedFaresFirst = -1, keyedFaresLast = -1;
    };
    std::vector<StationRanges> stationRanges; // by station number

    struct StopRef {
        int station = 0;
        int train = 0;
        int seq = 0; // position in the train's stops
    };
    std::vector<StopRef> stops;               // in Stops order
    std::vector<std::vector<int>> routeStops; // per train: its Stops indexes in route order

    struct Scale {
        std::string code;
        std::vector<const BandSource*> bands; // by kilometre
    };
    std::vector<Scale> scales;

    struct StationFare {
        int from = 0, to = 0, train = 0;
        const StationFareSource* source = nullptr;
    };
    std::vector<StationFare> stationFares; // grouped by departure station
    struct KeyedFare {
        int from = 0, to = 0;
        const KeyedFareSource* source = nullptr;
    };
    std::vector<KeyedFare> keyedFares; // grouped by departure station
    struct Adjustment {
        int train = 0;
        const AdjustmentSource* source = nullptr;
    };
    std::vector<Adjustment> adjustments; // sorted by train
    std::vector<std::string> exemptKeys; // code + 10-byte name, sorted

    // What the sources do that a data file allows but is worth a word ("file:line: ...").
    std::vector<std::string> warnings;
};

// Throws SourceError at the first problem.
CheckedNetwork checkNetwork(const NetworkSource& net);

} // namespace mocheng::tools
