#pragma once
// A small network for pricing rows: stations, one train parsed from its Trains (and
// TrainExtras) record, the two working stops that the row builder would hand to the fare
// engine, and the fare set it computes for them.

#include "data/records.h"
#include "data/timetable_db.h"
#include "fare/fare_engine.h"
#include "fare/segment_parts.h"
#include "kelu_image.h"

#include <array>
#include <chrono>
#include <string>

namespace mocheng::fare::testing {

struct TrainSpec {
    std::string number = "T1";
    std::string classCode = "2";
    std::string availability = "1011";
    std::string airConditioned = "1";
    std::array<std::string, 6> codes{"1", "", "", "", "", ""}; // categories 0..5
    std::array<std::string, 6> percent1{};
    std::array<std::string, 6> percent2{};
    std::array<std::string, 6> lineCodes{}; // categories 1..5
    int fareRuleFirst = 99999;
    int fareRuleLast = 99999;
};

struct Range {
    int first = 999999;
    int last = 999999;
};

// The text of one amount as the row would show it.
inline std::string textOf(const Fare& fare) {
    std::string scratch;
    return std::string(fareText(fare, scratch));
}
// The text of one of the row's eleven fare fields.
inline std::string textOf(const FareSet& set, FareField field) {
    std::string scratch;
    return std::string(fareText(set, field, scratch));
}

class FareFixture {
public:
    // Stations are added before build(); names are UTF-8.
    int addStation(std::string_view name, Range stationFares = {}, Range keyedFares = {});
    // Trains are numbered in the order they are added; a train with per-category codes,
    // percentages or scale codes gets a TrainExtras record.
    int addTrain(const TrainSpec& spec);

    // Loads the image and parses train `trainIndex` with its two stops.
    void build(int trainIndex = 0, int fromStation = 0, int toStation = 1);

    // The journey's kilometres per category, given to the stops; its distance is
    // categories 0..5 unless given.
    void journey(std::array<int, 7> km, int distance = -1);

    FareInput input();
    // The working state of one computation, for the steps priced one at a time.
    FareWork work();
    // Computes the fares as the row builder does.
    void price();

    KeluImage image;
    data::TimetableDb db;
    data::TrainInfo train;
    data::StopInfo from;
    data::StopInfo to;
    std::string fromStation = "0000", toStation = "0001", trainIndex = "00000", dayOffset = "0";
    double expressFactor = 2;
    std::chrono::year_month_day travelDate{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{20}};
    FareSet fares;
    FareEngine engine;
};

} // namespace mocheng::fare::testing
