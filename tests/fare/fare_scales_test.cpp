// Fare scales of special-price lines: tariff codes "4" and "5".

#include "fare/special_tables.h"
#include "fare_fixture.h"
#include "table_records.h"

#include <gtest/gtest.h>

namespace mocheng::fare::testing {
namespace {

using namespace std::chrono;

// The order is hard seat, soft seat, express, three hard berths from upper to lower, two soft
// berths, air conditioning.
constexpr BandAmounts kNearAir{20, 35, 5, 40, 42, 44, 60, 64, 6};
constexpr BandAmounts kNearPlain{18, 30, 4, 38, 40, 42, 58, 62, 0};
constexpr BandAmounts kFarAir{50, 80, 9, 70, 74, 78, 110, 118, 10};

// Scales "203" and "145" have the same two bands, so a different result between them comes from
// the code alone. Scale "202" ends at 350 km and has nothing to offer at 400 km.
class FareScales : public ::testing::Test {
protected:
    void SetUp() override {
        addScale(f.image, "203", {{1, 350, kNearAir, kNearPlain}, {351, 9999, kFarAir}});
        addScale(f.image, "202", {{1, 350, kNearAir, kNearPlain}});
        addScale(f.image, "145", {{1, 350, kNearAir, kNearPlain}, {351, 9999, kFarAir}});
        f.addStation("甲站");
        f.addStation("乙站");
    }
    void build(const TrainSpec& spec = {}) {
        // The first train added gets index 0, the one f.build() parses by default.
        f.addTrain(spec);
        f.build();
    }
    FareFixture f;
};

// The band limits are inclusive: 350 km still reads the first band and 351 km the second. The set
// is reused between lookups, so each one has to overwrite the amounts of the one before.
TEST_F(FareScales, BandByKilometreAndAirConditioning) {
    build();
    TariffAmounts s;
    s.firstClass = 77;
    ASSERT_TRUE(lookupScaleBand(f.db, s, 350, "203", "1"));
    EXPECT_EQ(s.hardSeat, 20);
    EXPECT_EQ(s.express, 5);
    EXPECT_EQ(s.softLower, 64);
    EXPECT_EQ(s.airCon, 6);
    EXPECT_EQ(s.firstClass, 77) << "first and second class keep their values";
    ASSERT_TRUE(lookupScaleBand(f.db, s, 351, "203", "1"));
    EXPECT_EQ(s.hardSeat, 50);
    ASSERT_TRUE(lookupScaleBand(f.db, s, 100, "203", "0"));
    EXPECT_EQ(s.hardSeat, 18);
    EXPECT_EQ(s.airCon, 0);
    ASSERT_TRUE(lookupScaleBand(f.db, s, 100, "203", " ")) << "only \"0\" means not air-conditioned";
    EXPECT_EQ(s.hardSeat, 20);
}

// The 7 stands for an amount already in the set; a lookup that returns false must not disturb it,
// whether the scale is unknown or its bands stop short of the distance.
TEST_F(FareScales, MissingScaleOrBandLeavesTheSet) {
    build();
    TariffAmounts s;
    s.hardSeat = 7;
    EXPECT_FALSE(lookupScaleBand(f.db, s, 100, "999", "1"));
    EXPECT_FALSE(lookupScaleBand(f.db, s, 400, "202", "1"));
    EXPECT_FALSE(lookupScaleBerths(f.db, s, 400, "202", "1"));
    EXPECT_EQ(s.hardSeat, 7);
}

TEST_F(FareScales, BerthsOnlySearchReplacesOnlyBerths) {
    build();
    TariffAmounts s;
    ASSERT_TRUE(lookupScaleBerths(f.db, s, 400, "203", "1"));
    EXPECT_EQ(s.hardSeat, 0);
    EXPECT_EQ(s.hardUpper, 70);
    EXPECT_EQ(s.softLower, 118);
}

// With the express factor of 2, the seat part is 20 + 2 x 5 + 6 = 36 for hard and 35 + 10 + 6 = 51
// for soft. Berths add the amounts of the 351 km band: 36 + 70 = 106, 36 + 78 = 114 and 51 + 118 =
// 169. The seat values are in tenths and leave out express and air conditioning.
TEST_F(FareScales, ShortRowPricesBerthsAt400KmOfTheScale) {
    build();
    f.journey({0, 350, 0, 0, 0, 0, 0}); // 350 km in all
    FareWork w = f.work();
    addLineSegment(w, 350, 0, 0, "203");
    // Seats of the 1..350 band (H 20, S 35, E 10, C 6), berths of the 400 km band.
    EXPECT_EQ(textOf(w.set.hardSeat), "36");
    EXPECT_EQ(textOf(w.set.softSeat), "51");
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "106");
    EXPECT_EQ(textOf(w.set.hardBerths[2]), "114");
    EXPECT_EQ(textOf(w.set.softBerths[1]), "169");
    EXPECT_EQ(w.set.hardSeatValue, 200);
    EXPECT_EQ(w.set.softSeatValue, 350);
}

// Falling back replaces the seats too, so the two sources are not mixed: 22 + 8 + 5 = 35 for the
// hard seat, and 35 + 34 = 69 with the upper berth. The 8 already includes the express factor.
TEST_F(FareScales, NoBandAt400KmTakesTheWholeSetFromTheTariff) {
    build();
    f.journey({0, 350, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    addLineSegment(w, 350, 0, 0, "202");
    // General tariff at 400 km, seats included: H 22, S 44, E 8, C 5, berths 34 .. 53.
    EXPECT_EQ(textOf(w.set.hardSeat), "35");
    EXPECT_EQ(textOf(w.set.softSeat), "57");
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "69");
    EXPECT_EQ(textOf(w.set.softBerths[1]), "110");
}

// Both rows take the upper berth from the 1..350 band, 36 + 40 = 76, where the 400 km rule would
// give 106. The first escapes that rule by its total of 450 km, the second by its code "145".
TEST_F(FareScales, LongRowAndExemptLinesKeepTheBerthsOfTheirOwnBand) {
    build();
    f.journey({100, 350, 0, 0, 0, 0, 0}); // 450 km in all: berths at the category's 350 km
    FareWork longRow = f.work();
    addLineSegment(longRow, 350, 0, 0, "203");
    EXPECT_EQ(textOf(longRow.set.hardBerths[0]), "76");
    f.journey({0, 350, 0, 0, 0, 0, 0});
    FareWork exempt = f.work();
    addLineSegment(exempt, 350, 0, 0, "145");
    EXPECT_EQ(textOf(exempt.set.hardBerths[0]), "76");
}

// No berth amount is added here, so the upper and lower hard berths both equal the hard seat's 36.
// The seat values stay 0, unlike after addLineSegment.
TEST_F(FareScales, SeatOnlyCategoryGivesBerthsTheSeatPart) {
    build();
    f.journey({0, 350, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    addLineSeatSegment(w, 350, 0, 0, "203");
    EXPECT_EQ(textOf(w.set.hardSeat), "36");
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "36");
    EXPECT_EQ(textOf(w.set.hardBerths[2]), "36");
    EXPECT_EQ(textOf(w.set.softBerths[0]), "51");
    EXPECT_EQ(w.set.hardSeatValue, 0);
    EXPECT_EQ(w.set.softSeatValue, 0);
}

} // namespace
} // namespace mocheng::fare::testing
