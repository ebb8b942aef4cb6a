/*
 * Writes a pricing test's stations and trains as records into an image, loads that into the
 * database and feeds the fare engine from it. The order matters: addStation and addTrain fill the
 * image, build loads it and parses one train, journey sets the kilometres, and price computes the
 * fares.
 */
#include "fare_fixture.h"

#include "data/record.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

namespace mocheng::fare::testing {

using data::Table;

int FareFixture::addStation(std::string_view name, Range stationFares, Range keyedFares) {
    namespace S = data::StationsLayout;
    // Read before the record is added, so it is the new station's own number, which the
    // StationInitials record below refers to.
    const int index = image.nextIndex(Table::Stations);
    std::string& r = image.add(Table::Stations);
    putNumber(r, S::firstStop, 0);
    putNumber(r, S::lastStop, 0);
    putNumber(r, S::stationFaresFirst, stationFares.first);
    putNumber(r, S::stationFaresLast, stationFares.last);
    put(r, S::stationName, text::gb(name));
    putNumber(r, S::keyedFaresFirst, keyedFares.first);
    putNumber(r, S::keyedFaresLast, keyedFares.last);
    put(image.add(Table::StationInitials), data::StationInitialsLayout::stationIndex, digits(index, 4));
    return index;
}

int FareFixture::addTrain(const TrainSpec& s) {
    namespace T = data::TrainsLayout;
    namespace X = data::TrainExtrasLayout;
    // Category 0 alone needs no TrainExtras record. A code of blanks such as " " is not empty, so
    // it does force one.
    bool extras = false;
    for (int j = 1; j <= 5; ++j)
        extras = extras || !s.codes[j].empty() || !s.percent1[j].empty() || !s.percent2[j].empty() ||
                 !s.lineCodes[j].empty();

    const int index = image.nextIndex(Table::Trains);
    std::string& r = image.add(Table::Trains);
    put(r, T::trainNumbers, s.number);
    put(r, T::classCode, s.classCode);
    put(r, T::classAvailability, s.availability);
    put(r, T::airConditioned, s.airConditioned);
    putNumber(r, T::originStation, 0);
    putNumber(r, T::terminalStation, 1);
    putNumber(r, T::fareRuleFirst, s.fareRuleFirst);
    putNumber(r, T::fareRuleLast, s.fareRuleLast);
    if (extras) {
        const int x = image.nextIndex(Table::TrainExtras);
        std::string& e = image.add(Table::TrainExtras);
        for (int j = 0; j <= 5; ++j) {
            put(e, X::tariffCode(j), s.codes[j]);
            put(e, X::adjustPercent1(j), s.percent1[j]);
            put(e, X::adjustPercent2(j), s.percent2[j]);
            if (j > 0) put(e, X::lineCode(j), s.lineCodes[j]);
        }
        // Category 0 went into the TrainExtras record with the others; the Trains record keeps "-"
        // and the index of that record.
        put(r, T::tariffCode, "-");
        putNumber(r, T::extrasIndex, x);
    } else {
        put(r, T::tariffCode, s.codes[0]);
        put(r, T::adjustPercent1, s.percent1[0]);
        put(r, T::adjustPercent2, s.percent2[0]);
    }
    return index;
}

void FareFixture::build(int trainIdx, int fromIdx, int toIdx) {
    // Must come first, as the train is parsed from a record read out of db.
    image.loadInto(db);
    fromStation = digits(fromIdx, 4);
    toStation = digits(toIdx, 4);
    trainIndex = digits(trainIdx, 5);
    data::parseTrain(db, db.readRecord(Table::Trains, trainIdx), train);
}

// Category 6 stays out of the sum: {500, 0, 0, 0, 0, 0, 100} gives 500 km. A distance of 0 is used
// as given; only a negative one selects the sum.
void FareFixture::journey(std::array<int, 7> km, int distance) {
    int sum = 0;
    for (int j = 0; j <= 5; ++j) sum += km[j];
    from.km = 0;
    from.tariffKm = {};
    to.km = distance < 0 ? sum : distance;
    to.tariffKm = km;
}

// Refills the stops from the index strings on each call, so a test may swap fromStation and
// toStation after build().
FareInput FareFixture::input() {
    from.stationIndex = fromStation;
    from.trainIndex = trainIndex;
    from.dayOffset = dayOffset;
    to.stationIndex = toStation;
    to.trainIndex = trainIndex;
    to.dayOffset = dayOffset;
    return FareInput{db, train, journeyOf(from, to), expressFactor, travelDate};
}

FareWork FareFixture::work() { return FareWork(input(), engine.tableIndex); }

void FareFixture::price() { fares = engine.compute(input()); }

} // namespace mocheng::fare::testing
