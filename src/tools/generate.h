#pragma once
// A synthetic network shaped like today's national one, for benchmarks and scale tests:
// cities on a plane joined by lines with towns between them, high-speed, intercity and
// conventional services in both directions, city groups of 东/南/西/北 stations, running-day
// cycles and rules, timetable changes, temporary trains, fare scales, train fare tables and
// dated adjustments. Everything follows from the seed: the same seed gives the same sources
// on every platform (the generator draws from std::mt19937_64 through its own
// distributions, never through the library's, whose results differ between versions).

#include "tools/network_source.h"

#include <cstdint>

namespace mocheng::tools {

// How much to generate. The defaults are the national network; tests use a small one.
struct NetworkShape {
    int cities = 380;    // city nodes; the largest get several stations
    int stations = 3400; // at least this many stations in all
    // Services run in both directions, so each gives two trains.
    int highSpeedServices = 2100;    // G
    int multipleUnitServices = 1250; // D
    int intercityServices = 500;     // C
    int directServices = 100;        // Z
    int expressServices = 200;       // T
    int fastServices = 1050;         // K
    int slowServices = 160;          // four-digit numbers 1001.. (普快)
    int temporaryServices = 50;      // L, valid for a few weeks
    // Every line between two neighbouring cities also gets one local pair (普客).

    static NetworkShape national() { return {}; }
    // About a twentieth of the national network: builds in a fraction of a second.
    static NetworkShape small();
};

NetworkSource generateNetwork(std::uint64_t seed, const NetworkShape& shape = NetworkShape::national());

} // namespace mocheng::tools
