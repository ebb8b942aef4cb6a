#pragma once
// The fare engine: the fare set of one journey from the distance tariff, the fare scales
// and the train's own fare tables.
//
// A journey is split into seven distance categories (tariffKm): 0 the main distance,
// 1..5 stretches with tariff codes of their own, 6 a per-kilometre supplement. Each
// category is priced by its tariff code; the levies, the deduction and the "－" of missing
// classes are applied once for the whole journey. Every fare is a function of its input
// alone; the only thing kept between journeys is the index of the train fare tables.

#include "data/records.h"
#include "data/timetable_db.h"
#include "fare/fare_set.h"
#include "fare/fare_table_index.h"

#include <chrono>

namespace mocheng::fare {

// What the row builder hands over for one row (its working stops and train). The
// journey's distance and kilometres per category are those of the two stops.
struct FareInput {
    const data::TimetableDb& db;
    const data::TrainInfo& train;
    const data::StopInfo& departureStop;
    const data::StopInfo& arrivalStop;
    double expressFactor = 0;
    std::chrono::year_month_day travelDate{};
};

class FareEngine {
public:
    // The fares of the journey: soft classes on their own when a category 1..5 has tariff
    // code "6", then the whole journey.
    FareSet compute(const FareInput& in);

    // The train fare tables of the station, indexed on first use.
    FareTableIndex tableIndex;
};

} // namespace mocheng::fare
