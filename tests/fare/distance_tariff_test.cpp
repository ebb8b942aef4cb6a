/*
 * Checks the distance tariff against worked numbers, from the zone of a distance and the tiered
 * base fare of a zone up to the whole-yuan amounts that computeTariff puts together from them. The
 * helpers for class codes, berth shares, percentages and seat-class digits are tested on their
 * own. computeTariff fills a TariffAmounts that the caller passes in and may leave a member
 * untouched, so several tests depend on what it held before the call.
 */
#include "fare/distance_tariff.h"

#include <gtest/gtest.h>

namespace mocheng::fare {
namespace {

// The cases sit on both sides of zone edges. Zones are 10 km wide up to 200 km, then 20, from 401
// km 30, and 100 from 4601 km: 401 to 430 km is zone 415, and 431 km opens the next at 445.
TEST(TariffZone, MidpointOfTheZoneByBand) {
    const std::pair<double, int> cases[] = {
        {0, 5},       {1, 5},       {10, 5},      {11, 15},     {200, 195},   {201, 210},
        {220, 210},   {221, 230},   {400, 390},   {401, 415},   {431, 445},   {1100, 1080},
        {1101, 1125}, {4600, 4555}, {4601, 4650}, {4700, 4650}, {4701, 4750},
    };
    for (const auto& [km, zone] : cases) EXPECT_EQ(tariffZone(km), zone) << km << " km";
}

// One band ends at 200 and the next begins at 201, so a fraction between them matches neither. The
// 0 means no zone; even 0 km yields 5.
TEST(TariffZone, DistanceBetweenTwoBandsHasNoZone) {
    EXPECT_EQ(tariffZone(200.5), 0);
    EXPECT_EQ(tariffZone(1100.5), 0);
}

TEST(BaseFare, TiersContinueFromTheAmountReached) {
    // The first 200 km cost 0.05861 each, the next 300 km 0.052749 and those after 500 km
    // 0.046888: 11.722 + 15.8247 + 0.23444 = 27.78114.
    EXPECT_NEAR(baseFare(505), 27.78114, 1e-9);
    EXPECT_NEAR(baseFare(195), 11.42895, 1e-9);
    EXPECT_NEAR(baseFare(1000), 50.9907, 1e-9);
    EXPECT_NEAR(twoPercentAmount(baseFare(505)), 0.6, 1e-12);
    // The amount is rounded up to a tenth: two percent of 11.42895 is 0.2286, which gives 0.3.
    EXPECT_NEAR(twoPercentAmount(baseFare(195)), 0.3, 1e-12);
}

struct SetCase {
    const char* name;
    double km;
    TariffAmounts expected; // first and second class not compared here
    double deduction;
};

class ComputeTariffTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(ComputeTariffTest, AmountsOfTheDistance) {
    const SetCase& c = GetParam();
    TariffAmounts s;
    computeTariff(c.km, TariffClass{'2', 0}, s);
    const TariffAmounts& e = c.expected;
    EXPECT_EQ(s.hardSeat, e.hardSeat);
    EXPECT_EQ(s.softSeat, e.softSeat);
    EXPECT_EQ(s.express, e.express);
    EXPECT_EQ(s.airCon, e.airCon);
    EXPECT_EQ(s.hardUpper, e.hardUpper);
    EXPECT_EQ(s.hardMiddle, e.hardMiddle);
    EXPECT_EQ(s.hardLower, e.hardLower);
    EXPECT_EQ(s.softUpper, e.softUpper);
    EXPECT_EQ(s.softLower, e.softLower);
    // A deduction of 0 in the table means that it is not compared for that distance.
    if (c.deduction > 0) {
        EXPECT_EQ(deductionOf(c.km), c.deduction);
    }
}

// The seat includes the two-percent amount before rounding. 200 km is zone 195: 11.43 + 0.3 =
// 11.73 gives 12, where the base fare alone would give 11.
INSTANTIATE_TEST_SUITE_P(Distances, ComputeTariffTest,
                         ::testing::Values(
                             // hardSeat, softSeat, first, second, express, berths..., airCon
                             SetCase{"km500", 500, {28, 56, 0, 0, 6, 41, 43, 46, 59, 64, 7}, 1.0},
                             SetCase{"km200", 200, {12, 23, 0, 0, 2, 34, 37, 39, 49, 53, 3}, 0.5},
                             SetCase{"km15", 15, {1, 2, 0, 0, 1, 34, 37, 39, 49, 53, 1}, 0},
                             // 400 km is zone 390 and keeps the fixed berths; 401 km (zone 415) is proportional.
                             SetCase{"km400", 400, {22, 44, 0, 0, 4, 34, 37, 39, 49, 53, 5}, 0},
                             SetCase{"km401", 401, {24, 47, 0, 0, 5, 35, 38, 40, 50, 55, 6}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// 129 km lies in zone 125 and 131 km in zone 135, so the two calls fall on either side of the
// step.
TEST(ComputeTariff, ExpressFromZone130) {
    TariffAmounts s;
    computeTariff(129, TariffClass{'2', 0}, s);
    EXPECT_EQ(s.express, 1);
    computeTariff(131, TariffClass{'2', 0}, s);
    EXPECT_EQ(s.express, 2); // round(0.2 x 7.91235)
}

// These amounts are not rounded to whole yuan. Code D takes 95 percent of its amount: 31 x 0.95 =
// 29.45.
TEST(ClassAmounts, ByClassCode) {
    EXPECT_EQ(secondClassAmount(1000, 'G'), 460);
    EXPECT_EQ(firstClassAmount(1000, 'G'), 735);
    EXPECT_NEAR(secondClassAmount(100, 'D'), 31 * 0.95, 1e-9);
    EXPECT_NEAR(firstClassAmount(100, 'D'), 37 * 0.95, 1e-9);
    EXPECT_NEAR(secondClassAmount(100, '8'), 45.6, 1e-9);
    EXPECT_NEAR(firstClassAmount(100, 'H'), 73.4616, 1e-9);
    EXPECT_NEAR(secondClassAmount(100, '2'), 23.3, 1e-9);
}

TEST(ComputeTariff, SeatClassDigitDecidesFirstAndSecondClass) {
    TariffAmounts s;
    // A marker that the tariff does not yield for this journey, so any write to firstClass would
    // show.
    s.firstClass = 999;
    computeTariff(1000, TariffClass{'G', 2}, s);
    EXPECT_EQ(s.secondClass, 461); // round(0.1 x ceil(10.198) + 460)
    EXPECT_EQ(s.firstClass, 999) << "excluded by the digit: keeps its value";
    // The digit is a set of bits: 2 asks for second class and 6 adds the 4 for first class. Here
    // 735 + 1.1 rounds to 736.
    computeTariff(1000, TariffClass{'G', 6}, s);
    EXPECT_EQ(s.firstClass, 736);
}

TEST(ComputeTariff, ShortDistancesGetFirstAndSecondClassToo) {
    // Chosen: below zone 20 the seats are 1 and 2 yuan, and first and second class are
    // computed as for longer distances instead of keeping an earlier journey's amounts.
    TariffAmounts s;
    // Fills s with the amounts of a long journey, so a class skipped by the 15 km call would keep
    // a large old value.
    computeTariff(1000, TariffClass{'D', 6}, s);
    computeTariff(15, TariffClass{'D', 6}, s);
    EXPECT_EQ(s.hardSeat, 1);
    EXPECT_EQ(s.softSeat, 2);
    EXPECT_EQ(s.secondClass, 5); // round(0.1 + round(4.628) x 0.95)
    EXPECT_EQ(s.firstClass, 6);  // round(0.1 + round(5.554) x 0.95)
}

// The upper limit of each step belongs to it: 100 km still has a quarter, 101 km a half.
TEST(BerthShare, ByCategoryLength) {
    const std::pair<int, double> cases[] = {{100, 0.25}, {101, 0.5}, {200, 0.5}, {201, 0.75}, {300, 0.75}, {301, 1}};
    for (const auto& [km, share] : cases) EXPECT_EQ(berthShare(km), share) << km;
}

TEST(PercentAdjust, RoundsAfterEachPercentage) {
    EXPECT_EQ(percentAdjust(28, 0, 0), 28);
    EXPECT_EQ(percentAdjust(28, 50, 0), 42);
    EXPECT_EQ(percentAdjust(10, 15, 0), 12); // 11.5 rounds up
    EXPECT_EQ(percentAdjust(10, 5, 10), 12); // round(10.5) = 11, round(12.1) = 12
    EXPECT_EQ(percentAdjust(7, 0, 50), 11);  // 10.5 rounds up
}

// Only the second character is read. A digit above 7, a blank or a text too short to have one
// gives 0.
TEST(SeatClassBits, OnlyDigitsZeroToSevenCount) {
    data::TrainInfo t;
    const std::string_view availability[] = {"1311", "1711", "1911", "1 11", "1"};
    const int bits[] = {3, 7, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        t.slotTexts[data::TrainInfo::ClassAvailability] = availability[i];
        EXPECT_EQ(seatClassBits(t), bits[i]) << availability[i];
    }
}

} // namespace
} // namespace mocheng::fare
