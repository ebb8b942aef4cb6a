// Dated percentage adjustments of a train's fares.

#include "fare_fixture.h"
#include "table_records.h"

#include <gtest/gtest.h>

namespace mocheng::fare::testing {
namespace {

using namespace std::chrono;

class DatedAdjustment : public ::testing::Test {
protected:
    void build() {
        f.addStation("甲站");
        f.addStation("乙站");
        f.addTrain({});
        f.addTrain({});
        f.addTrain({});
        f.build(1); // train 00001
        f.row.fareHardSeat = "50";
        f.row.fareSoftSeat = "";
        f.row.fareHardSleeperUpper = "88";
        f.row.fareHardSleeperMiddle = "90.5";
        f.row.fareHardSleeperLower = "93";
        f.row.fareSoftSleeperUpper = "134";
        f.row.fareSoftSleeperLower = "139";
        f.row.fareSecondClass = "117";
    }
    void apply() { f.engine.applyDatedAdjustment(f.row, f.input(), f.trainIndex); }
    FareFixture f; // travel date 2026-12-20
};

TEST_F(DatedAdjustment, PercentForAllClasses) {
    addAdjustment(f.image, {0, "20260101", "20261231", "080"});
    addAdjustment(f.image, {1, "20261201", "20261231", "120"});
    build();
    apply();
    EXPECT_EQ(f.row.fareHardSeat, "60");
    EXPECT_EQ(f.row.fareHardSleeperMiddle, "109"); // round(108.6)
    EXPECT_EQ(f.row.fareSoftSleeperLower, "167");  // round(166.8)
    EXPECT_EQ(f.row.fareSecondClass, "117") << "first and second class are not adjusted";
    EXPECT_EQ(f.row.fareSoftSeat, "") << "a class the train lacks stays empty, not 0";
}

TEST_F(DatedAdjustment, PerClassPercentsWhenAllIs100) {
    addAdjustment(f.image, {1, "20261201", "20261231", "100", "100", "100", "050", "100"});
    build();
    apply();
    EXPECT_EQ(f.row.fareHardSeat, "50");
    EXPECT_EQ(f.row.fareHardSleeperUpper, "44");
    EXPECT_EQ(f.row.fareHardSleeperMiddle, "45"); // round(45.25)
    EXPECT_EQ(f.row.fareHardSleeperLower, "47");  // round(46.5)
    EXPECT_EQ(f.row.fareSoftSleeperUpper, "134");
}

struct CoverCase {
    const char* name;
    year_month_day date;
    const char* hardSeat;
};

class AdjustmentCover : public DatedAdjustment, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(AdjustmentCover, FindsTheCoveringRecordOnEitherSideOfTheSearchHit) {
    addAdjustment(f.image, {0, "20260101", "20261231", "050"});
    addAdjustment(f.image, {1, "20260101", "20260331", "110"});
    addAdjustment(f.image, {1, "20260401", "20260930", "120"});
    addAdjustment(f.image, {1, "20261001", "20261231", "130"});
    addAdjustment(f.image, {2, "20260101", "20261231", "050"});
    build();
    f.travelDate = GetParam().date;
    apply();
    EXPECT_EQ(f.row.fareHardSeat, GetParam().hardSeat);
}

INSTANTIATE_TEST_SUITE_P(Dates, AdjustmentCover,
                         ::testing::Values(CoverCase{"first", year{2026} / 2 / 15, "55"},
                                           CoverCase{"middle", year{2026} / 6 / 15, "60"},
                                           CoverCase{"last", year{2026} / 12 / 20, "65"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatedAdjustment, DateAfterTheTrainsLastRecordChangesNothing) {
    addAdjustment(f.image, {1, "20260101", "20261130", "120"});
    addAdjustment(f.image, {2, "20261201", "20261231", "050"});
    build();
    apply();
    EXPECT_EQ(f.row.fareHardSeat, "50");
    EXPECT_EQ(f.row.fareHardSleeperMiddle, "90.5");
}

TEST_F(DatedAdjustment, TrainWithoutRecordsOrEmptyTableChangesNothing) {
    addAdjustment(f.image, {0, "20260101", "20261231", "120"});
    addAdjustment(f.image, {2, "20260101", "20261231", "120"});
    build();
    apply();
    EXPECT_EQ(f.row.fareHardSeat, "50");
}

} // namespace
} // namespace mocheng::fare::testing
