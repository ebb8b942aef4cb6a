#pragma once
// Writers of the special fare table records for the tests.

#include "kelu_image.h"

#include <array>
#include <string_view>

namespace mocheng::fare::testing {

// Nine whole-yuan amounts of a band: hard seat, soft seat, express, five berths, air-con.
using BandAmounts = std::array<int, 9>;
// Nine amounts in tenths: hard seat, soft seat, five berths, second class, first class.
using TableAmounts = std::array<int, 9>;

struct BandSpec {
    int fromKm;
    int toKm;
    BandAmounts airCon;
    BandAmounts plain{};
};

// One FareBandIndex record for `scale` over consecutive FareBands records.
void addScale(KeluImage& image, std::string_view scale, std::initializer_list<BandSpec> bands);

void addFareRule(KeluImage& image, std::string_view start, std::string_view end, std::string_view scope,
                 std::string_view mask, std::string_view cycle, std::string_view key);
void addKeyedFare(KeluImage& image, int arrivalStation, std::string_view key, const TableAmounts& tenths);
void addStationFare(KeluImage& image, int arrivalStation, int train, const TableAmounts& tenths);

struct AdjustmentSpec {
    int train;
    std::string_view start;
    std::string_view end;
    std::string_view all;
    std::string_view hardSeat = "100";
    std::string_view softSeat = "100";
    std::string_view hardSleeper = "100";
    std::string_view softSleeper = "100";
};
void addAdjustment(KeluImage& image, const AdjustmentSpec& a);

} // namespace mocheng::fare::testing
