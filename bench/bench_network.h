#pragma once
// The network every benchmark runs on, loaded once, and the inputs picked from it: the
// two busiest stations, two busy cities, the largest initials group, the longest train.
// Picked from the data file itself, so that any network (generated or real) can be used.

#include "data/timetable_db.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace mocheng::bench {

struct StationPick {
    int index = -1;
    std::string name; // GB2312, trailing blanks removed
    int firstStop = 0, lastStop = -1;
    int stopCount() const { return lastStop - firstStop + 1; }
};

struct BenchNetwork {
    std::filesystem::path dataFile;
    std::string fileBytes; // the file as read, for the copy reference
    data::TimetableDb db;
    std::chrono::year_month_day travelDate{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{20}};

    StationPick busiest;       // most stop records
    StationPick secondBusiest; // most stop records of another city with a train to the busiest
    std::string cityA, cityB;  // plain names of the two cities with the most stop records
    char largestLetter = 'A';  // first initial with the most stations
    int letterGroupSize = 0;
    int longestTrain = -1;          // most route entries
    std::string longestTrainNumber; // its first number, as typed
    std::string digitsQuery;        // the digit part of that number (lists every prefix)
};

// Throws std::runtime_error when the file cannot be loaded.
const BenchNetwork& loadBenchNetwork(const std::filesystem::path& dataFile);
const BenchNetwork& benchNetwork(); // after loadBenchNetwork

// The stations of a city: the plain name without a final 东/南/西/北.
std::string cityOf(std::string_view stationName);

} // namespace mocheng::bench
