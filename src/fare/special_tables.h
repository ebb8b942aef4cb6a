#pragma once
// Readers of the special fare tables: fare scales of special-price lines (FareBandIndex,
// FareBands) and a train's own fares between two stations (TrainFareRules with KeyedFares,
// and StationFares). Station and train indexes are the texts of the stop records and are
// compared as texts.

#include "data/timetable_db.h"
#include "fare/fare_table_index.h"
#include "fare/tariff_amounts.h"

#include <chrono>
#include <string_view>

namespace mocheng::fare {

// The band of `scale` that holds `km`: fills hardSeat, softSeat, express, the five berths
// and airCon (the air-conditioned amounts unless `airConditioned` is "0"). False, and the
// set untouched, when the scale or the band does not exist.
bool lookupScaleBand(const data::TimetableDb& db, TariffAmounts& set, int km, std::string_view scale,
                     std::string_view airConditioned);
// The same search, filling the five berths only.
bool lookupScaleBerths(const data::TimetableDb& db, TariffAmounts& set, int km, std::string_view scale,
                       std::string_view airConditioned);

// The train's dated fare rules on the day it left its first station. Amounts stay in
// tenths of a yuan. Not found: the nine table amounts become 0 (the set is left as it is
// when the train or the station has no range at all).
bool lookupRuleFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                     std::string_view arrivalStation, std::string_view trainIndex, std::chrono::sys_days originDate);

// The train's undated fares between the two stations, in tenths of a yuan. Not found: the
// nine table amounts become 0.
bool lookupStationFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                        std::string_view arrivalStation, std::string_view trainIndex);

// The same two lookups through an index of the station's fare records: the same results
// without scanning the station's whole group for every row.
bool lookupRuleFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                     std::string_view arrivalStation, std::string_view trainIndex, std::chrono::sys_days originDate,
                     FareTableIndex& index);
bool lookupStationFares(const data::TimetableDb& db, TariffAmounts& set, std::string_view departureStation,
                        std::string_view arrivalStation, std::string_view trainIndex, FareTableIndex& index);

} // namespace mocheng::fare
