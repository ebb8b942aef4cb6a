// The row builder's own step as a plain function: a row from a stop pair and its train.
#include "network_builder.h"

#include "data/record.h"
#include "data/station_lookup.h"
#include "query/row_builder.h"
#include "query/row_text.h"
#include "query/stop_walks.h"

#include <gtest/gtest.h>

namespace mocheng::query::testing {
namespace {

using namespace std::chrono;

class FillRow : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkBuilder b;
        // K1 from 甲城 to 乙城 over midnight; T3 starts on 1 July, after the travel date.
        b.train("K1", {{"甲城", "", "2200", 0, 0}, {"乙城", "0130", "", 1, 300}});
        TrainSpec t3;
        t3.numbers = "T3/T4";
        t3.classCode = '1';
        t3.validFrom = "20260701";
        t3.stops = {{"甲城", "", "0800", 0, 0}, {"丙城", "1000", "", 0, 150, "T4"}};
        b.add(t3);
        // Names that end in the data's full-width blank.
        b.train("K5", {{"戊城　", "", "0900", 0, 0}, {"己城　", "1000", "", 0, 80}});
        b.load(db);
    }
    // The only pair of `train`'s number from `from` to `to`, its stops and train parsed.
    struct Pair {
        data::StopInfo from, to;
        data::TrainInfo train;
    };
    Pair pair(std::string_view from, std::string_view to) const {
        const auto range = [&](std::string_view name) {
            const auto hit = data::findStationByName(db, data::stationKey(g(name)));
            return clampedStops(db, hit->firstStop, hit->lastStop);
        };
        Pair p;
        PairWalkScratch scratch;
        int found = 0;
        walkPairs(db, range(from), range(to), scratch, [&](StopPair sp) {
            ++found;
            data::parseStop(db, db.readRecord(data::Table::Stops, sp.departure), p.from);
            data::parseStop(db, db.readRecord(data::Table::Stops, sp.arrival), p.to);
        });
        EXPECT_EQ(found, 1);
        data::parseTrain(db, db.readRecord(data::Table::Trains, data::toNumber(p.from.trainIndex)), p.train);
        return p;
    }

    data::TimetableDb db;
    const year_month_day travel{year{2026}, month{6}, day{15}};
};

TEST_F(FillRow, WritesEveryFieldOfTheRowFromThePairAlone) {
    const Pair k1 = pair("甲城", "乙城");
    ResultRow r;
    fillRow(r, k1.from, k1.to, k1.train, {db, QueryMode::StationToStation, travel});
    EXPECT_EQ(rowString(r, RowField::TrainNumber), " K1");
    EXPECT_EQ(u(rowString(r, RowField::Route)), "甲城-乙城");
    EXPECT_EQ(rowString(r, RowField::DepartTime), "22:00");
    EXPECT_EQ(rowString(r, RowField::ArriveTime), "01:30");
    EXPECT_EQ(rowString(r, RowField::Duration), "03:30");
    EXPECT_EQ(r.durationMinutes, 210);
    EXPECT_EQ(r.distance, 300);
    EXPECT_EQ(r.runStatus, 1);
    EXPECT_EQ(rowString(r, RowField::SortKey), "22:00");
    EXPECT_EQ(r.highlight, 0);
}

// The ends are the data file's names; the arrival's loses its trailing "　", the
// departure's keeps it.
TEST_F(FillRow, ArrivalNameWithoutItsFullWidthBlank) {
    const Pair k5 = pair("戊城　", "己城　");
    ResultRow r;
    fillRow(r, k5.from, k5.to, k5.train, {db, QueryMode::StationToStation, travel});
    EXPECT_EQ(u(r.fromStation), "戊城　");
    EXPECT_EQ(u(r.toStation), "己城");
    EXPECT_EQ(r.distance, 80);
}

// A slot of the result set is reused from query to query: nothing of the row it held
// may remain, whatever the mode and the train.
TEST_F(FillRow, LeavesNothingOfTheRowTheSlotHeld) {
    const Pair k1 = pair("甲城", "乙城");
    const Pair t3 = pair("甲城", "丙城");
    const RowInputs arrivals{db, QueryMode::TimetableArrivals, travel};
    const RowInputs plain{db, QueryMode::StationToStation, travel};
    const RowInputs byNumber{db, QueryMode::TrainNumber, travel};

    ResultRow fresh, reused;
    fillRow(reused, t3.from, t3.to, t3.train, arrivals);
    EXPECT_EQ(reused.runStatus, 2); // starts later: a remark of its first day
    EXPECT_EQ(rowString(reused, RowField::Remark), g("2026.07.01开行"));
    EXPECT_EQ(reused.highlight, 1);
    EXPECT_EQ(rowString(reused, RowField::SortKey), "10:00");
    reused.listNumber = 7; // as the all-fares list numbers a listed row

    const TrainClass a = fillRow(reused, k1.from, k1.to, k1.train, plain);
    const TrainClass b = fillRow(fresh, k1.from, k1.to, k1.train, plain);
    EXPECT_EQ(a.expressFactor, b.expressFactor);
    for (int f = 0; f < kRowFieldCount; ++f)
        EXPECT_EQ(rowString(reused, RowField(f)), rowString(fresh, RowField(f))) << "field " << f;
    EXPECT_EQ(reused.fromStation, fresh.fromStation);
    EXPECT_EQ(reused.toStation, fresh.toStation);
    EXPECT_EQ(reused.distance, fresh.distance);
    EXPECT_EQ(reused.tariffKm, fresh.tariffKm);
    EXPECT_EQ(reused.tariffKmSum, fresh.tariffKmSum);
    EXPECT_EQ(reused.highlight, fresh.highlight);
    EXPECT_EQ(reused.runStatus, fresh.runStatus);

    // The train number query shows the full number, less a last letter.
    fillRow(reused, t3.from, t3.to, t3.train, byNumber);
    EXPECT_EQ(rowString(reused, RowField::TrainNumber), " T3/T4");
    fillRow(reused, t3.from, t3.to, t3.train, plain);
    EXPECT_EQ(rowString(reused, RowField::TrainNumber), " T3");
}

// Times of four digits count as minutes of the day; any other text is read as the
// lenient number of its first two and last two characters, day numbers as well.
TEST(FillRowDuration, TimesThatAreNotFourDigitsAreReadLeniently) {
    struct Case {
        const char *depart, *arrive;
        int toDay;
        int minutes;
    };
    const Case cases[] = {
        {"2200", "0130", 1, 210}, {"0000", "2359", 0, 1439}, {"2359", "0000", 3, 2881},
        {" 800", "1000", 0, 120}, // " 8" reads as 8
        {"0a00", "1000", 0, 600}, // "0a" reads as 0
        {"0800", "10 5", 0, 125}, // " 5" reads as 5
        {"08-1", "0900", 0, 61},  // "-1" reads as -1
        {"0800", "9999", 0, 5559},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.depart) + " " + c.arrive);
        NetworkBuilder b;
        b.train("K1", {{"甲城", "", c.depart, 0, 0}, {"乙城", c.arrive, "", c.toDay, 300}});
        data::TimetableDb db;
        b.load(db);
        data::StopInfo from, to;
        data::TrainInfo train;
        data::parseStop(db, db.readRecord(data::Table::Stops, 0), from);
        data::parseStop(db, db.readRecord(data::Table::Stops, 1), to);
        data::parseTrain(db, db.readRecord(data::Table::Trains, 0), train);
        ResultRow r;
        fillRow(r, from, to, train, {db, QueryMode::StationToStation, year{2026} / 6 / 15});
        EXPECT_EQ(r.departTime.hours(), std::string_view(c.depart).substr(0, 2));
        EXPECT_EQ(r.durationMinutes, c.minutes);
    }
}

} // namespace
} // namespace mocheng::query::testing
