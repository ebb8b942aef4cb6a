// Dated percentage adjustments of a train's fares.

#include "fare_fixture.h"
#include "table_records.h"

#include <gtest/gtest.h>

namespace mocheng::fare::testing {
namespace {

using namespace std::chrono;

// Builds three trains and prices the middle one, 00001, so that a test can place records of trains
// 0 and 2 on either side of its own. Tests add their records to the image first and call build()
// afterwards.
class DatedAdjustment : public ::testing::Test {
protected:
    void build() {
        f.addStation("甲站");
        f.addStation("乙站");
        f.addTrain({});
        f.addTrain({});
        f.addTrain({});
        f.build(1); // train 00001
    }
    // Applies the adjustment to a journey's amounts; the soft seat was not priced.
    FareSet apply() {
        // The work is taken afresh on each call, so a travel date, train or day offset set on f
        // between two calls takes effect. Amounts are in tenths of a yuan: 500 shows as 50 and 905
        // as 90.5.
        FareWork w = f.work();
        w.set.hardSeat = shownFare(500);
        w.set.hardBerths = {shownFare(880), shownFare(905), shownFare(930)};
        w.set.softBerths = {shownFare(1340), shownFare(1390)};
        w.set.secondClass = shownFare(1170);
        applyDatedAdjustment(w);
        return w.set;
    }
    FareFixture f; // travel date 2026-12-20
};

TEST_F(DatedAdjustment, PercentForAllClasses) {
    // Covers the travel date as well, but belongs to train 0. If it were picked, the hard seat
    // would be 40 and not 60.
    addAdjustment(f.image, {0, "20260101", "20261231", "080"});
    addAdjustment(f.image, {1, "20261201", "20261231", "120"});
    build();
    const FareSet s = apply();
    EXPECT_EQ(textOf(s.hardSeat), "60");
    EXPECT_EQ(textOf(s.hardBerths[1]), "109"); // round(108.6)
    EXPECT_EQ(textOf(s.softBerths[1]), "167"); // round(166.8)
    EXPECT_EQ(textOf(s.secondClass), "117") << "first and second class are not adjusted";
    EXPECT_EQ(s.softSeat.form, FareForm::Unpriced) << "a class the train lacks stays unpriced, not 0";
}

TEST_F(DatedAdjustment, PerClassPercentsWhenAllIs100) {
    // The first percentage is the one for all classes; at 100 it leaves the decision to the
    // others. The 050 reaches the hard berths alone: 880 becomes 44, while the hard seat stays 50
    // and the lower soft berth 134.
    addAdjustment(f.image, {1, "20261201", "20261231", "100", "100", "100", "050", "100"});
    build();
    const FareSet s = apply();
    EXPECT_EQ(textOf(s.hardSeat), "50");
    EXPECT_EQ(textOf(s.hardBerths[0]), "44");
    EXPECT_EQ(textOf(s.hardBerths[1]), "45"); // round(45.25)
    EXPECT_EQ(textOf(s.hardBerths[2]), "47"); // round(46.5)
    EXPECT_EQ(textOf(s.softBerths[0]), "134");
}

// One travel date and the hard seat expected on it. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct CoverCase {
    const char* name;
    year_month_day date;
    const char* hardSeat;
};

class AdjustmentCover : public DatedAdjustment, public ::testing::WithParamInterface<CoverCase> {};

// Train 1 has three records that follow one another without a gap, and trains 0 and 2 have one
// each at 050 for the whole year. The seat of 50 becomes 55, 60 or 65 by the record that covers
// the date; a neighbour's record would give 25.
TEST_P(AdjustmentCover, FindsTheCoveringRecordOnEitherSideOfTheSearchHit) {
    addAdjustment(f.image, {0, "20260101", "20261231", "050"});
    addAdjustment(f.image, {1, "20260101", "20260331", "110"});
    addAdjustment(f.image, {1, "20260401", "20260930", "120"});
    addAdjustment(f.image, {1, "20261001", "20261231", "130"});
    addAdjustment(f.image, {2, "20260101", "20261231", "050"});
    build();
    f.travelDate = GetParam().date;
    EXPECT_EQ(textOf(apply().hardSeat), GetParam().hardSeat);
}

INSTANTIATE_TEST_SUITE_P(Dates, AdjustmentCover,
                         ::testing::Values(CoverCase{"first", year{2026} / 2 / 15, "55"},
                                           CoverCase{"middle", year{2026} / 6 / 15, "60"},
                                           CoverCase{"last", year{2026} / 12 / 20, "65"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One engine asks for other trains and other days in turn, as the rows of a query do:
// each journey finds the record of its own train and origin day.
TEST_F(DatedAdjustment, EachTrainAndOriginDayItsOwnRecordWithOneEngine) {
    // Train 2 gets no record, so its seat must stay at 50 even right after a train that has one.
    addAdjustment(f.image, {0, "20260101", "20261231", "050"});
    addAdjustment(f.image, {1, "20260101", "20260331", "110"});
    addAdjustment(f.image, {1, "20260401", "20261231", "120"});
    build();
    struct Case {
        int train;
        year_month_day travelDate;
        const char* dayOffset;
        const char* hardSeat;
    };
    // The order matters: train 1 comes back after train 0 and after train 2, and its date moves
    // back and forth between its two records, so a result kept from the row before would show. 1
    // April is the first day of the second record and already counts.
    const Case cases[] = {
        {1, year{2026} / 2 / 15, "0", "55"}, {1, year{2026} / 6 / 15, "0", "60"}, {0, year{2026} / 6 / 15, "0", "25"},
        {1, year{2026} / 6 / 15, "0", "60"}, {2, year{2026} / 6 / 15, "0", "50"}, {1, year{2026} / 4 / 1, "0", "60"},
        {1, year{2026} / 4 / 1, "1", "55"}, // left its first station on 31 March
        {1, year{2026} / 2 / 15, "0", "55"},
    };
    // The origin day is the travel date less the day offset. That is why 1 April with offset 1
    // falls under the record ending on 31 March and gives 55, not 60.
    for (const Case& c : cases) {
        f.trainIndex = digits(c.train, 5);
        f.travelDate = c.travelDate;
        f.dayOffset = c.dayOffset;
        EXPECT_EQ(textOf(apply().hardSeat), c.hardSeat)
            << "train " << c.train << " on " << static_cast<unsigned>(c.travelDate.month()) << "/"
            << static_cast<unsigned>(c.travelDate.day()) << " day " << c.dayOffset;
    }
}

TEST_F(DatedAdjustment, DateAfterTheTrainsLastRecordChangesNothing) {
    addAdjustment(f.image, {1, "20260101", "20261130", "120"});
    // This record follows train 1's in the table and covers the travel date, 20 December. Taking
    // it by mistake would halve the seat to 25.
    addAdjustment(f.image, {2, "20261201", "20261231", "050"});
    build();
    const FareSet s = apply();
    EXPECT_EQ(textOf(s.hardSeat), "50");
    // The half yuan shows that nothing was rounded either; an adjustment of 100 percent with
    // rounding would give 91.
    EXPECT_EQ(textOf(s.hardBerths[1]), "90.5");
}

// The trains before and after have records that cover the day, but train 1 has none. Either
// neighbour's 120 percent would turn 50 into 60.
TEST_F(DatedAdjustment, TrainWithoutRecordsOrEmptyTableChangesNothing) {
    addAdjustment(f.image, {0, "20260101", "20261231", "120"});
    addAdjustment(f.image, {2, "20260101", "20261231", "120"});
    build();
    EXPECT_EQ(textOf(apply().hardSeat), "50");
}

} // namespace
} // namespace mocheng::fare::testing
