/*
 * Fills records of the special fare tables in a KeluImage, one field at a time through the layout
 * of each table. Each writer gets its record from image.add and writes it in place. A scale is one
 * index record pointing at a run of bands, while fare rules point at keyed fares through the text
 * of their key. The order of calls matters, because stations and trains refer to records by their
 * position in the table.
 */
#include "table_records.h"

namespace mocheng::fare::testing {

using data::Table;

void addScale(KeluImage& image, std::string_view scale, std::initializer_list<BandSpec> bands) {
    namespace I = data::FareBandIndexLayout;
    namespace B = data::FareBandsLayout;
    std::string& index = image.add(Table::FareBandIndex);
    put(index, I::scaleCode, scale);
    // The range is taken before any band is added. With 5 bands in the table and 3 given it is 5
    // to 7; an empty list gives a last index one below the first.
    putNumber(index, I::firstBand, image.nextIndex(Table::FareBands));
    putNumber(index, I::lastBand, image.nextIndex(Table::FareBands) + static_cast<int>(bands.size()) - 1);
    for (const BandSpec& b : bands) {
        std::string& r = image.add(Table::FareBands);
        put(r, B::scaleCode, scale);
        putNumber(r, B::fromKm, b.fromKm);
        putNumber(r, B::toKm, b.toKm);
        for (int a = 0; a < 9; ++a) {
            // The array position is cast to the enumerator, so BandAmounts must keep the order of
            // BandAmount. A spec without plain amounts writes zeros here.
            putNumber(r, B::plainAmount(static_cast<data::BandAmount>(a)), b.plain[a]);
            putNumber(r, B::airConAmount(static_cast<data::BandAmount>(a)), b.airCon[a]);
        }
    }
}

void addFareRule(KeluImage& image, std::string_view start, std::string_view end, std::string_view scope,
                 std::string_view mask, std::string_view cycle, std::string_view key) {
    namespace R = data::TrainFareRulesLayout;
    std::string& r = image.add(Table::TrainFareRules);
    put(r, R::startDate, start);
    put(r, R::endDate, end);
    put(r, R::classScope, scope);
    // Mask and cycle stay text, so a test can also store a blank or "xx".
    put(r, R::dayMask, mask);
    put(r, R::cycleDays, cycle);
    put(r, R::fareKey, key);
}

namespace {
// Serves KeyedFares too, so both tables must hold their nine amounts at the offsets of
// StationFaresLayout.
void putAmounts(std::string& r, const TableAmounts& tenths) {
    for (int a = 0; a < 9; ++a)
        putNumber(r, data::StationFaresLayout::fare(static_cast<data::TableFare>(a)), tenths[a]);
}
} // namespace

void addKeyedFare(KeluImage& image, int arrivalStation, std::string_view key, const TableAmounts& tenths) {
    std::string& r = image.add(Table::KeyedFares);
    putNumber(r, data::KeyedFaresLayout::arrivalStation, arrivalStation);
    put(r, data::KeyedFaresLayout::fareKey, key);
    putAmounts(r, tenths);
}

void addStationFare(KeluImage& image, int arrivalStation, int train, const TableAmounts& tenths) {
    std::string& r = image.add(Table::StationFares);
    putNumber(r, data::StationFaresLayout::arrivalStation, arrivalStation);
    putNumber(r, data::StationFaresLayout::trainIndex, train);
    putAmounts(r, tenths);
}

void addAdjustment(KeluImage& image, const AdjustmentSpec& a) {
    namespace A = data::FareAdjustmentsLayout;
    std::string& r = image.add(Table::FareAdjustments);
    putNumber(r, A::trainIndex, a.train);
    put(r, A::startDate, a.start);
    put(r, A::endDate, a.end);
    put(r, A::percentAll, a.all);
    put(r, A::percentHardSeat, a.hardSeat);
    put(r, A::percentSoftSeat, a.softSeat);
    put(r, A::percentHardSleeper, a.hardSleeper);
    put(r, A::percentSoftSleeper, a.softSleeper);
}

} // namespace mocheng::fare::testing
