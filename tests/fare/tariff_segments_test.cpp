// Categories priced by the distance tariff alone: by difference on top of 900 km, on their
// own, and the merged main distance.

#include "fare_fixture.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

namespace mocheng::fare::testing {
namespace {

struct Fields {
    std::string hardSeat, softSeat, secondClass, upper, middle, lower, softUpper, softLower;
};

Fields fieldsOf(const FareSet& r) {
    return {textOf(r.hardSeat),      textOf(r.softSeat),      textOf(r.secondClass),   textOf(r.hardBerths[0]),
            textOf(r.hardBerths[1]), textOf(r.hardBerths[2]), textOf(r.softBerths[0]), textOf(r.softBerths[1])};
}

void expectFields(const FareSet& r, const Fields& e) {
    const Fields a = fieldsOf(r);
    EXPECT_EQ(a.hardSeat, e.hardSeat);
    EXPECT_EQ(a.softSeat, e.softSeat);
    EXPECT_EQ(a.secondClass, e.secondClass);
    EXPECT_EQ(a.upper, e.upper);
    EXPECT_EQ(a.middle, e.middle);
    EXPECT_EQ(a.lower, e.lower);
    EXPECT_EQ(a.softUpper, e.softUpper);
    EXPECT_EQ(a.softLower, e.softLower);
}

class TariffSegments : public ::testing::Test {
protected:
    void build(const TrainSpec& spec = {}) {
        f.addStation("甲站");
        f.addStation("乙站");
        f.addTrain(spec);
        f.build();
    }
    FareFixture f;
};

TEST_F(TariffSegments, DifferenceOf100KmOnTopOf900) {
    build();
    FareWork w = f.work();
    addDifferenceSegment(w, 100, 0, 0);
    // Differences 6, 11, express 1, air-conditioning 2, berths 6, 7, 7, 10, 11; E = C = 2.
    expectFields(w.set, {"10", "15", "", "16", "17", "17", "25", "26"});
    EXPECT_EQ(w.set.hardSeatValue, 60);
    EXPECT_EQ(w.set.softSeatValue, 110);
}

TEST_F(TariffSegments, DifferenceAddsToTheCurrentFields) {
    build();
    FareWork w = f.work();
    w.set.hardSeat = shownFare(400);
    w.set.hardBerths[1] = shownFare(505);
    w.set.hardSeatValue = 300;
    addDifferenceSegment(w, 100, 0, 0);
    EXPECT_EQ(textOf(w.set.hardSeat), "50");
    EXPECT_EQ(textOf(w.set.hardBerths[1]), "67");
    EXPECT_EQ(w.set.hardSeatValue, 360);
}

TEST_F(TariffSegments, DifferenceUpTo40KmTakesTheExpressFactorAsExpress) {
    TrainSpec plain;
    plain.airConditioned = "0";
    build(plain);
    f.expressFactor = 1;
    // The tariff difference of the express supplement is 0 at 30 km; E is the factor.
    FareWork w = f.work();
    addDifferenceSegment(w, 30, 0, 0);
    expectFields(w.set, {"3", "4", "", "5", "6", "6", "8", "8"});
}

TEST_F(TariffSegments, DifferenceRaisesALowerBerthBelowTheMiddleOne) {
    build();
    // 901 km against 900 km: middle berth difference 3, lower 2, raised to 3.
    FareWork w = f.work();
    addDifferenceSegment(w, 1, 0, 0);
    EXPECT_EQ(textOf(w.set.hardBerths[1]), "8");
    EXPECT_EQ(textOf(w.set.hardBerths[2]), "8");
}

TEST_F(TariffSegments, FullSegmentPricesTheCategoryOnItsOwn) {
    TrainSpec spec;
    spec.availability = "1311";
    build(spec);
    FareWork w = f.work();
    addFullSegment(w, 150, 0, 0);
    // Berths share half of their supplement at 150 km; second class takes no supplements.
    expectFields(w.set, {"15", "23", "35", "27", "29", "30", "43", "45"});
    EXPECT_EQ(w.set.hardSeatValue, 90);
    EXPECT_EQ(w.set.softSeatValue, 520); // soft seat 17 plus second class 35
}

TEST_F(TariffSegments, FullSegmentTakesTheMainPercentageWhenItHasNone) {
    TrainSpec spec;
    spec.availability = "1311";
    spec.codes = {"1", "1", "", "", "", ""};
    spec.percent1 = {"50", "", "", "", "", ""};
    build(spec);
    f.journey({0, 150, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    priceCategory(w, 1);
    expectFields(w.set, {"23", "35", "35", "41", "44", "45", "65", "68"});
}

TEST_F(TariffSegments, MergedDistancePricesSeatOnlyBerthsOverTheLongerDistance) {
    build();
    f.journey({500, 100, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    w.mergedKm = 500;
    w.seatOnlyKm = 100;
    priceMergedDistance(w);
    // Seats of 500 km (47), berths of 600 km (45, 48, 52, 66, 72) with C, H, E of 500 km.
    EXPECT_EQ(textOf(w.set.hardSeat), "47");
    expectFields(w.set, {"47", "", "", "92", "95", "99", "141", "147"});
}

TEST_F(TariffSegments, MergedDistanceSharesBerthsWhenOtherCategoriesRemain) {
    build();
    f.journey({150, 100, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    w.mergedKm = 150;
    priceMergedDistance(w);
    // Berth supplement 24 shared by half: 10 + 12, plus C 2, H 9, E 4.
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "37");
    EXPECT_EQ(textOf(w.set.softBerths[1]), "55");
}

TEST_F(TariffSegments, MergedDistanceWaivesTheBerthAmountBetweenExemptStations) {
    const auto exempt = [&](const char* code, const char* station) {
        put(f.image.add(data::Table::FeeExemptStations), data::FeeExemptStationsLayout::exemptKey,
            code + text::gb(station));
    };
    exempt("145", "甲站");
    exempt("150", "乙站"); // "150" lists stations exempt on every such line
    TrainSpec spec;
    spec.codes = {"1", "3", "", "", "", ""};
    spec.lineCodes = {"", "145", "", "", "", ""};
    build(spec);
    f.journey({500, 0, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    w.mergedKm = 500;
    priceMergedDistance(w);
    // The worked example's berths 88, 90, 93, 134, 139 without the 10-yuan amount.
    expectFields(w.set, {"47", "", "", "78", "80", "83", "124", "129"});
}

TEST_F(TariffSegments, MergedDistanceKeepsTheBerthAmountWhenOneEndIsNotExempt) {
    put(f.image.add(data::Table::FeeExemptStations), data::FeeExemptStationsLayout::exemptKey,
        "145" + text::gb("甲站"));
    TrainSpec spec;
    spec.codes = {"1", "3", "", "", "", ""};
    spec.lineCodes = {"", "145", "", "", "", ""};
    build(spec);
    f.journey({500, 0, 0, 0, 0, 0, 0});
    FareWork w = f.work();
    w.mergedKm = 500;
    priceMergedDistance(w);
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "88");
}

} // namespace
} // namespace mocheng::fare::testing
