// The walks as plain functions: which stop pairs they yield, in which order.
#include "network_builder.h"

#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"
#include "query/stop_walks.h"

#include <gtest/gtest.h>

namespace mocheng::query::testing {
namespace {

// K1 runs 甲城-乙城-丙城, K2 back; L3 calls at 甲城 and 丙城 twice (a loop); K5 ends at
// 乙城; K7 starts there.
NetworkBuilder network() {
    NetworkBuilder b;
    b.train("K1", {{"甲城", "", "0700", 0, 0}, {"乙城", "0800", "0805", 0, 60}, {"丙城", "0900", "", 0, 120}});
    b.train("K2", {{"丙城", "", "1000", 0, 0}, {"乙城", "1100", "1105", 0, 60}, {"甲城", "1200", "", 0, 120}});
    b.train("L3", {{"甲城", "", "0600", 0, 0},
                   {"丙城", "0700", "0710", 0, 50},
                   {"甲城", "0800", "0810", 0, 100},
                   {"丙城", "0900", "", 0, 150}});
    b.train("K5", {{"丁城", "", "0500", 0, 0}, {"乙城", "0600", "", 0, 80}});
    b.train("K7", {{"乙城", "", "1300", 0, 0}, {"丁城", "1400", "", 0, 80}});
    return b;
}

class StopWalks : public ::testing::Test {
protected:
    void SetUp() override { network().load(db); }

    StopRange range(std::string_view name) const {
        const auto hit = data::findStationByName(db, data::stationKey(g(name)));
        EXPECT_TRUE(hit) << name;
        return hit ? clampedStops(db, hit->firstStop, hit->lastStop) : StopRange{};
    }
    // "K1 甲城0700-丙城0900" for each yielded pair; the records it carries are the ones
    // its indexes name.
    PairSink into(std::vector<std::string>& out) const {
        return [this, &out](StopPair p) {
            EXPECT_EQ(p.departureRecord, db.readRecord(data::Table::Stops, p.departure));
            EXPECT_EQ(p.arrivalRecord, db.readRecord(data::Table::Stops, p.arrival));
            data::StopInfo from, to;
            data::parseStop(db, db.readRecord(data::Table::Stops, p.departure), from);
            data::parseStop(db, db.readRecord(data::Table::Stops, p.arrival), to);
            EXPECT_EQ(from.trainIndex, to.trainIndex);
            // A train index the walk passes on is the departure record's own.
            if (p.trainIndex != StopPair::kTrainUnread) {
                EXPECT_EQ(p.trainIndex, data::toNumber(from.trainIndex));
            }
            out.push_back(u(from.stopTrainNumber) + " " + u(data::stationNameOf(db, from.stationIndex)) +
                          std::string(from.departTime) + "-" + u(data::stationNameOf(db, to.stationIndex)) +
                          std::string(to.arriveTime));
        };
    }

    data::TimetableDb db;
};

TEST_F(StopWalks, PairsFollowTheTrainsStopOrderOnly) {
    std::vector<std::string> pairs;
    PairWalkScratch scratch;
    walkPairs(db, range("甲城"), range("丙城"), scratch, into(pairs));
    // K2 runs the other way; L3 gives each of its later calls at 丙城.
    EXPECT_EQ(pairs, (std::vector<std::string>{"K1 甲城0700-丙城0900", "L3 甲城0600-丙城0700", "L3 甲城0600-丙城0900",
                                               "L3 甲城0810-丙城0900"}));
    // The scratch index is reused: a second walk gives the same pairs.
    std::vector<std::string> again;
    walkPairs(db, range("甲城"), range("丙城"), scratch, into(again));
    EXPECT_EQ(again, pairs);
}

TEST_F(StopWalks, DeparturesRunToTheTerminalAndArrivalsFromTheOrigin) {
    // Each train's facts read for its stop, or kept from an earlier walk: the same pairs.
    KeptTrainFacts kept;
    for (KeptTrainFacts* keptFacts : {static_cast<KeptTrainFacts*>(nullptr), &kept, &kept}) {
        SCOPED_TRACE(keptFacts ? "kept" : "read");
        LastTrainFacts trains(nullptr, keptFacts);
        std::vector<std::string> departures, arrivals, ending;
        walkDepartures(db, range("乙城"), trains, into(departures));
        walkArrivals(db, range("乙城"), false, trains, into(arrivals));
        walkArrivals(db, range("乙城"), true, trains, into(ending));
        // K5 ends at 乙城, so it has no departure; K7 starts there, so it has no arrival.
        EXPECT_EQ(departures,
                  (std::vector<std::string>{"K1 乙城0805-丙城0900", "K2 乙城1105-甲城1200", "K7 乙城1300-丁城1400"}));
        EXPECT_EQ(arrivals,
                  (std::vector<std::string>{"K1 甲城0700-乙城0800", "K2 丙城1000-乙城1100", "K5 丁城0500-乙城0600"}));
        EXPECT_EQ(ending, (std::vector<std::string>{"K5 丁城0500-乙城0600"}));
    }
}

TEST_F(StopWalks, EmptyAndOutsideRangesYieldNothing) {
    std::vector<std::string> pairs;
    PairWalkScratch scratch;
    const int count = db.recordCount(data::Table::Stops);
    walkPairs(db, clampedStops(db, 0, -1), range("丙城"), scratch, into(pairs));
    LastTrainFacts trains;
    walkDepartures(db, clampedStops(db, count, count + 5), trains, into(pairs));
    walkArrivals(db, clampedStops(db, -3, -1), false, trains, into(pairs));
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(clampedStops(db, -3, count + 5).first, 0);
    EXPECT_EQ(clampedStops(db, -3, count + 5).last, count - 1);
}

} // namespace
} // namespace mocheng::query::testing
