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
#include "fare/fare_row.h"
#include "fare/fare_set.h"
#include "fare/fare_table_index.h"

#include <chrono>

namespace mocheng::fare {

// What the engine reads of two stops of a train.
FareJourney journeyOf(const data::StopInfo& departure, const data::StopInfo& arrival);

// One journey to price: the train, what the two stops say, the express factor and the
// travel date.
struct FareInput {
    const data::TimetableDb& db;
    const data::TrainInfo& train;
    FareJourney journey;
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

// The engine of one data file, pricing the rows built against it when they are first
// read: the train is parsed again from its record.
class FarePricer final : public RowPricer {
public:
    explicit FarePricer(const data::TimetableDb& db) : db_(db) {}
    FarePricer(const FarePricer&) = delete;
    FarePricer& operator=(const FarePricer&) = delete;
    FareSet price(const FareRequest& request) override;

    FareEngine engine;

private:
    const data::TimetableDb& db_;
};

} // namespace mocheng::fare
