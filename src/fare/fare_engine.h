#pragma once
// The fare engine: fills the eleven fare texts of a result row from the distance tariff,
// the fare scales and the train's own fare tables.
//
// A journey is split into seven distance categories (the row's tariffKm): 0 the main
// distance, 1..5 stretches with tariff codes of their own, 6 a per-kilometre supplement.
// Each category is priced by its tariff code; the levies, the deduction and the "－" of
// missing classes are applied once for the whole row.

#include "data/records.h"
#include "data/timetable_db.h"
#include "fare/fare_row.h"
#include "fare/fare_table_index.h"
#include "fare/tariff_amounts.h"

#include <chrono>
#include <string_view>

namespace mocheng::fare {

// What the row builder hands over for one row (its working stops and train).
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
    // The row builder's fare step, in its calling order: soft classes first when a
    // category 1..5 has tariff code "6", then the whole row.
    void priceRow(FareRow& row, const FareInput& in);

    // Row fares: every fare field of the row, and the soft classes alone.
    void computeRowFares(FareRow& row, const FareInput& in);
    void computeSoftClassFares(FareRow& row, const FareInput& in);
    // One category j = 0..5 by its tariff code.
    void priceCategory(FareRow& row, const FareInput& in, int j);

    // Distance tariff.
    void priceMergedDistance(FareRow& row, const FareInput& in);
    void addDifferenceSegment(FareRow& row, const FareInput& in, int km, int p1, int p2);
    void addFullSegment(FareRow& row, const FareInput& in, int km, int p1, int p2);
    // Sets both deductions and returns them.
    double fareDeduction(double km);

    // Special fare tables.
    void addLineSegment(FareRow& row, const FareInput& in, int km, int p1, int p2, std::string_view scale);
    void addLineSeatSegment(FareRow& row, const FareInput& in, int km, int p1, int p2, std::string_view scale);
    void addTrainTableSegment(FareRow& row, const FareInput& in, int km, int p1, int p2);
    void applyDatedAdjustment(FareRow& row, const FareInput& in, std::string_view trainIndex);

    // Working state, reused from row to row. workFareSet is never cleared as a whole:
    // members that a computation does not set keep the values of the previous one.
    TariffAmounts workFareSet;
    int mergedKm = 0;
    int seatOnlyKm = 0;
    double seatDeduction = 0;
    double softBerthDeduction = 0;
    // The train fare tables of the station, indexed on first use.
    FareTableIndex tableIndex;
};

} // namespace mocheng::fare
