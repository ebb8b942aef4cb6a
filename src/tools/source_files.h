/*
 * Describes each CSV file of a network: its name, whether it must exist, and which columns it may
 * and must have. The reader checks a header against these lists and then finds cells by column
 * name, so the order of columns in a file is free. The amount columns are also arrays, because
 * their position there is the index of the amount in the source structs. The list at the end
 * decides which file names are accepted.
 */
#pragma once
// The files of a network's sources and their columns: one table shared by the reader, the
// writer and the documentation, so that they cannot drift apart.

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace mocheng::tools {

// The views point at string literals, which live as long as the program. Each required column must
// also be in `columns`; otherwise a header would be refused both with it and without it.
struct SourceFileSpec {
    std::string_view name;
    bool required;
    std::vector<std::string_view> columns; // in the order the writer uses
    // Binds the header only. Whether a cell may be blank is decided by the reader: "arrive" must
    // be a column of the stops, yet its cell may be empty.
    std::vector<std::string_view> requiredColumns;
};

inline const SourceFileSpec kNetworkFile{"network.csv", true, {"key", "value"}, {"key", "value"}};
inline const SourceFileSpec kStationsFile{"stations.csv", true, {"name", "initials", "province"}, {"name", "initials"}};
inline const SourceFileSpec kTrainsFile{
    "trains.csv",
    true,
    {"id", "numbers", "class", "seats", "aircon", "tariff", "percent1", "percent2", "cycle", "pattern", "validFrom",
     "validTo"},
    {"id", "numbers", "class", "seats", "aircon", "tariff", "validFrom", "validTo"}};
inline const SourceFileSpec kCategoriesFile{"train_categories.csv",
                                            false,
                                            {"train", "category", "tariff", "percent1", "percent2", "lineCode"},
                                            {"train", "category", "tariff"}};
// Without "day" and "number" the reader derives both from the clock times and the preceding stops.
inline const SourceFileSpec kStopsFile{"stops.csv",
                                       true,
                                       {"train", "station", "arrive", "depart", "day", "km", "number", "tariffKm"},
                                       {"train", "station", "arrive", "depart", "km"}};
// The last three columns are needed only by some kinds of rule, so their absence is noticed at the
// row that needs them.
inline const SourceFileSpec kDayRulesFile{
    "day_rules.csv",
    false,
    {"train", "from", "to", "kind", "cycle", "pattern", "station", "arrive", "depart"},
    {"train", "from", "to", "kind"}};
inline const SourceFileSpec kFareRulesFile{"fare_rules.csv",
                                           false,
                                           {"train", "from", "to", "scope", "cycle", "mask", "key"},
                                           {"train", "from", "to", "scope", "key"}};

// The nine amounts of a fare band, plain and air-conditioned, in record order.
inline constexpr std::array<std::string_view, 9> kBandAmountColumns = {
    "hardSeat", "softSeat", "express", "hardUpper", "hardMiddle", "hardLower", "softUpper", "softLower", "airCon"};
// Must stay in step with kBandAmountColumns: one index reads both, so "hardUpper" and
// "acHardUpper" both stand at 3.
inline constexpr std::array<std::string_view, 9> kBandAirConColumns = {"acHardSeat",  "acSoftSeat",   "acExpress",
                                                                       "acHardUpper", "acHardMiddle", "acHardLower",
                                                                       "acSoftUpper", "acSoftLower",  "acAirCon"};
// The nine amounts of station and keyed fares, in record order.
inline constexpr std::array<std::string_view, 9> kTableFareColumns = {"hardSeat",   "softSeat",    "hardUpper",
                                                                      "hardMiddle", "hardLower",   "softUpper",
                                                                      "softLower",  "secondClass", "firstClass"};

// Joins the leading columns with one or two groups of nine: three names and both groups make 21
// columns.
inline std::vector<std::string_view> withColumns(std::initializer_list<std::string_view> first,
                                                 const std::array<std::string_view, 9>& a,
                                                 const std::array<std::string_view, 9>* b = nullptr) {
    std::vector<std::string_view> v(first);
    v.insert(v.end(), a.begin(), a.end());
    if (b) v.insert(v.end(), b->begin(), b->end());
    return v;
}

// The amounts are optional; an absent column or a blank cell is read as 0.
inline const SourceFileSpec kFareScalesFile{
    "fare_scales.csv",
    false,
    withColumns({"scale", "fromKm", "toKm"}, kBandAmountColumns, &kBandAirConColumns),
    {"scale", "fromKm", "toKm"}};
inline const SourceFileSpec kStationFaresFile{
    "station_fares.csv", false, withColumns({"from", "to", "train"}, kTableFareColumns), {"from", "to", "train"}};
inline const SourceFileSpec kKeyedFaresFile{
    "keyed_fares.csv", false, withColumns({"from", "to", "key"}, kTableFareColumns), {"from", "to", "key"}};
inline const SourceFileSpec kAdjustmentsFile{
    "fare_adjustments.csv",
    false,
    {"train", "from", "to", "all", "hardSeat", "softSeat", "hardSleeper", "softSleeper"},
    {"train", "from", "to"}};
inline const SourceFileSpec kExemptFile{"fee_exempt.csv", false, {"code", "station"}, {"code", "station"}};

// A new file must be added here, or the reader refuses it as unknown. The size must match the
// entries: with too few, the rest would be null pointers, which findSourceFile dereferences.
inline const std::array<const SourceFileSpec*, 12> kSourceFiles = {
    &kNetworkFile,   &kStationsFile,   &kTrainsFile,       &kCategoriesFile, &kStopsFile,       &kDayRulesFile,
    &kFareRulesFile, &kFareScalesFile, &kStationFaresFile, &kKeyedFaresFile, &kAdjustmentsFile, &kExemptFile};

// The comparison is exact, including case. Null means that no such file belongs to the sources.
inline const SourceFileSpec* findSourceFile(std::string_view name) {
    for (const auto* spec : kSourceFiles)
        if (spec->name == name) return spec;
    return nullptr;
}

} // namespace mocheng::tools
