// Whole rows as the row builder prices them: merging, levies, deduction, the "－" of
// missing classes and the shown texts.

#include "fare_fixture.h"
#include "table_records.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <vector>

namespace mocheng::fare::testing {
namespace {

// The shown columns 硬座, 软座, 二等, 一等, 硬卧, 软卧 (UTF-8 in the tables below).
struct Shown {
    std::string hardSeat, softSeat, secondClass, firstClass, hardSleeper, softSleeper;
};

Shown shownOf(const FareSet& r) {
    const auto shown = [&](FareField field) { return text::toUtf8(textOf(r, field)); };
    return {shown(FareField::HardSeat),   shown(FareField::SoftSeat),    shown(FareField::SecondClass),
            shown(FareField::FirstClass), shown(FareField::HardSleeper), shown(FareField::SoftSleeper)};
}

void expectShown(const FareSet& r, const Shown& e, const std::string& context = {}) {
    const Shown a = shownOf(r);
    EXPECT_EQ(a.hardSeat, e.hardSeat) << context;
    EXPECT_EQ(a.softSeat, e.softSeat) << context;
    EXPECT_EQ(a.secondClass, e.secondClass) << context;
    EXPECT_EQ(a.firstClass, e.firstClass) << context;
    EXPECT_EQ(a.hardSleeper, e.hardSleeper) << context;
    EXPECT_EQ(a.softSleeper, e.softSleeper) << context;
}

// A row of train 0 from station 0 to station 1, with a fare scale "201" and StationFares.
class RowFares : public ::testing::Test {
protected:
    void build(const TrainSpec& spec) {
        addScale(f.image, "201",
                 {{1, 200, {10, 18, 3, 20, 22, 24, 35, 38, 4}},
                  {201, 500, {30, 50, 8, 60, 65, 70, 100, 110, 9}},
                  {501, 9999, {60, 100, 15, 110, 120, 130, 190, 210, 18}}});
        addStationFare(f.image, 1, 0, {235, 372, 410, 425, 440, 630, 660, 500, 800});
        f.addStation("甲站", {0, 0});
        f.addStation("乙站");
        f.addTrain(spec);
        f.build();
    }
    Shown price(std::array<int, 7> km, int distance = -1) {
        f.journey(km, distance);
        f.price();
        return shownOf(f.fares);
    }
    FareFixture f; // express factor 2
};

TEST_F(RowFares, WorkedExample500KmOnTheMainDistance) {
    TrainSpec spec; // class "2", "1011", air-conditioned, code "1"
    build(spec);
    price({500, 0, 0, 0, 0, 0, 0});
    expectShown(f.fares, {"48", "－", "－", "－", "89/91/94", "134/139"});
    EXPECT_EQ(textOf(f.fares, FareField::HardSleeperUpper), "89");
    EXPECT_EQ(textOf(f.fares, FareField::SoftSleeperLower), "139");
    EXPECT_EQ(f.fares.hardSeatValue, 280);
}

TEST_F(RowFares, LongDistanceLevyFrom201KmOnHardClassesOnly) {
    build({});
    price({500, 0, 0, 0, 0, 0, 0}, 200);
    expectShown(f.fares, {"47", "－", "－", "－", "88/90/93", "134/139"});
    price({500, 0, 0, 0, 0, 0, 0}, 201);
    expectShown(f.fares, {"48", "－", "－", "－", "89/91/94", "134/139"});
}

TEST_F(RowFares, HalfYuanLeviesShowOneDecimal) {
    TrainSpec spec;
    spec.availability = "1111";
    build(spec);
    price({200, 0, 0, 0, 0, 0, 0});
    expectShown(f.fares, {"19.5", "30.5", "－", "－", "53.5/56.5/58.5", "79.5/83.5"});
    price({201, 0, 0, 0, 0, 0, 0});
    expectShown(f.fares, {"21.5", "32.5", "－", "－", "55.5/58.5/60.5", "81.5/85.5"});
}

TEST_F(RowFares, SupplementOfCategory6) {
    TrainSpec spec;
    spec.availability = "1111";
    build(spec);
    // 100 km of category 6: seats + 9, hard berths + 10, soft berths + 16; hard seat none.
    price({500, 0, 0, 0, 0, 0, 100});
    expectShown(f.fares, {"48", "84", "－", "－", "99/101/104", "150/155"});
}

struct AvailabilityCase {
    const char* name;
    const char* availability;
    Shown shown;
};

class Availability : public RowFares, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(Availability, ClassesTheTrainCarries) {
    TrainSpec spec;
    spec.availability = GetParam().availability;
    build(spec);
    price({500, 0, 0, 0, 0, 0, 0});
    expectShown(f.fares, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, Availability,
    ::testing::Values(AvailabilityCase{"noHardSeat", "0011", {"－", "－", "－", "－", "89/91/94", "134/139"}},
                      AvailabilityCase{"secondOnly", "1211", {"48", "－", "117", "－", "89/91/94", "134/139"}},
                      AvailabilityCase{"allSeats", "1711", {"48", "75", "117", "140", "89/91/94", "134/139"}},
                      AvailabilityCase{"digitNotASeatClass", "1811", {"48", "－", "－", "－", "89/91/94", "134/139"}},
                      AvailabilityCase{"noHardSleeper", "1001", {"48", "－", "－", "－", "－", "134/139"}},
                      AvailabilityCase{"noSoftSleeper", "1010", {"48", "－", "－", "－", "89/91/94", "－"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowFares, MissingHardSleeperKeepsTheBerthTexts) {
    TrainSpec spec;
    spec.availability = "1001";
    build(spec);
    price({500, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(textOf(f.fares, FareField::HardSleeperUpper), "88");
    EXPECT_EQ(textOf(f.fares, FareField::HardSleeperLower), "93");
}

TEST_F(RowFares, LowerBerthOf10OrLessHidesTheSleeperColumn) {
    TrainSpec spec;
    spec.codes = {"3", "", "", "", "", ""}; // the main distance adds no fare
    build(spec);
    price({100, 0, 0, 0, 0, 0, 0});
    expectShown(f.fares, {"－", "－", "－", "－", "－", "－"});
    EXPECT_EQ(textOf(f.fares, FareField::HardSleeperUpper), "10");
    EXPECT_EQ(textOf(f.fares, FareField::HardSleeperLower), "10");
    EXPECT_EQ(textOf(f.fares, FareField::SoftSleeperLower), "10");
}

TEST_F(RowFares, MergedDistanceReplacesTheMainKilometres) {
    TrainSpec spec;
    spec.codes = {"1", "2", "6", "5", "", ""};
    spec.lineCodes = {"", "", "", "201", "", ""};
    build(spec);
    f.journey({300, 40, 30, 20, 10, 0, 0});
    f.price();
    EXPECT_EQ(f.fares.tariffKm[0], 370);
    EXPECT_EQ(f.fares.tariffKm[1], 0);
    EXPECT_EQ(f.fares.tariffKm[2], 0);
    EXPECT_EQ(f.fares.tariffKm[3], 20) << "seat-only categories keep their kilometres";
    EXPECT_EQ(f.fares.tariffKm[4], 10);
}

// ---- every tariff code on the main distance and on categories 1..5 -------------------

struct CodeCase {
    std::string name;
    char code;
    int category;
    Shown shown;
};

class TariffCodes : public RowFares, public ::testing::WithParamInterface<CodeCase> {};

// Train class "2", seat classes "1311" (soft seat and second class), air-conditioned,
// express factor 2, no percentages. On the main distance: 300 km with the code. On a
// category j: 300 km main distance (code "1") and 100 km on j with the code, scale "201".
TEST_P(TariffCodes, PricesTheCategory) {
    const CodeCase& c = GetParam();
    TrainSpec spec;
    spec.availability = "1311";
    spec.codes[c.category] = std::string(1, c.code);
    std::array<int, 7> km{300, 0, 0, 0, 0, 0, 0};
    if (c.category > 0) {
        spec.lineCodes[c.category] = "201";
        km[c.category] = 100;
    }
    build(spec);
    price(km);
    expectShown(f.fares, c.shown);
}

std::vector<CodeCase> mainDistanceCases() {
    const std::pair<char, Shown> cases[] = {
        {'0', {"24.5", "36.5", "0.5", "－", "48.5/50.5/51.5", "69.5/71.5"}},
        {'1', {"28.5", "43.5", "70.5", "－", "62.5/65.5/67.5", "92.5/96.5"}},
        {'2', {"1", "－", "－", "－", "11/11/11", "－"}},
        {'3', {"1", "－", "－", "－", "11/11/11", "－"}},
        {'4', {"36.5", "57.5", "0.5", "－", "80.5/83.5/85.5", "116.5/120.5"}}, // no scale: the tariff
        {'5', {"28", "43", "－", "－", "38/38/38", "53/53"}},
        {'6', {"24.5", "36.5", "0.5", "－", "48.5/50.5/51.5", "69.5/71.5"}},
        {'7', {"25.5", "38.2", "51", "－", "53/54.5/56", "74/77"}},
        {'8', {"25", "37.7", "50.5", "－", "52.5/54/55.5", "73.5/76.5"}},
    };
    std::vector<CodeCase> v;
    for (const auto& [code, shown] : cases) v.push_back({std::string("main") + code, code, 0, shown});
    return v;
}

std::vector<CodeCase> categoryCases() {
    const std::pair<char, Shown> cases[] = {
        {'0', {"38.5", "58.5", "70.5", "－", "72.5/75.5/77.5", "107.5/111.5"}},
        {'1', {"37.5", "57.5", "94.5", "－", "71.5/74.5/76.5", "106.5/110.5"}},
        {'2', {"36.5", "57.5", "94.5", "－", "70.5/73.5/75.5", "106.5/110.5"}},
        {'3', {"28.5", "43.5", "70.5", "－", "56.5/58.5/60.5", "82.5/85.5"}},
        {'4', {"48.5", "71.5", "70.5", "－", "96.5/100.5/104.5", "145.5/151.5"}},
        {'5', {"48.5", "71.5", "70.5", "－", "76.5/78.5/80.5", "110.5/113.5"}},
        {'6', {"36.5", "58.5", "70.5", "－", "70.5/73.5/75.5", "107.5/111.5"}},
        {'7', {"25", "37.7", "50.5", "－", "42.5/44/45.5", "63.5/66.5"}},
        {'8', {"25", "37.7", "50.5", "－", "42.5/44/45.5", "63.5/66.5"}},
    };
    std::vector<CodeCase> v;
    for (const auto& [code, shown] : cases) {
        for (int j = 1; j <= 5; ++j) {
            Shown expected = shown;
            if (code == '7' && j == 1) // a "7" on category 1 also takes the levies away
                expected = {"23.5", "37.2", "50", "－", "41/42.5/44", "63/66"};
            v.push_back({std::string("code") + code + "OnCategory" + std::to_string(j), code, j, expected});
        }
    }
    return v;
}

const auto caseName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(MainDistance, TariffCodes, ::testing::ValuesIn(mainDistanceCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Categories, TariffCodes, ::testing::ValuesIn(categoryCases()), caseName);

// ---- train tables and levies -------------------------------------------------------------

// Class "2", soft seat and second class, main code "7": fares from StationFares.
TrainSpec codeTrain() {
    TrainSpec spec;
    spec.availability = "1311";
    return spec;
}

struct TableLevyCase {
    const char* name;
    const char* classCode;
    const char* number;
    Shown shown;
};

class TrainTableLevies : public RowFares, public ::testing::WithParamInterface<TableLevyCase> {};

TEST_P(TrainTableLevies, MainCode7) {
    TrainSpec spec = codeTrain();
    spec.codes[0] = "7";
    spec.classCode = GetParam().classCode;
    spec.number = GetParam().number;
    build(spec);
    price({300, 0, 0, 0, 0, 0, 0});
    expectShown(f.fares, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Trains, TrainTableLevies,
                         ::testing::Values(
                             // Levy and 10 on the berths, but no deduction.
                             TableLevyCase{"ordinary", "2", "T1", {"25.5", "38.2", "51", "－", "53/54.5/56", "74/77"}},
                             // Multiple-unit and S trains: the table's fares as they are.
                             TableLevyCase{"emu", "D", "D1", {"23.5", "37.2", "50", "－", "41/42.5/44", "63/66"}},
                             TableLevyCase{"highSpeed", "G", "G1", {"23.5", "37.2", "50", "－", "41/42.5/44", "63/66"}},
                             TableLevyCase{"sTrain", "2", "S101", {"23.5", "37.2", "50", "－", "41/42.5/44", "63/66"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrainTableRow, StationFareInTenthsShownWithItsDecimal) {
    FareFixture f;
    f.addStation("甲站", {0, 0});
    f.addStation("乙站");
    addStationFare(f.image, 1, 0, {125, 0, 0, 0, 0, 0, 0, 0, 0});
    TrainSpec spec;
    spec.classCode = "D";
    spec.codes[0] = "7";
    spec.availability = "1000";
    f.addTrain(spec);
    f.build();
    f.journey({300, 0, 0, 0, 0, 0, 0});
    f.price();
    EXPECT_EQ(textOf(f.fares, FareField::HardSeat), "12.5");
}

TEST_F(RowFares, TrainTableWithoutMainDistancePricesCategory1Once) {
    TrainSpec spec;
    spec.codes = {"7", "0", "", "", "", ""};
    build(spec);
    f.fromStation = "0001"; // no table fares from here: category 1 by difference
    f.toStation = "0000";
    price({0, 100, 0, 0, 0, 0, 0});
    expectShown(f.fares, {"11", "－", "－", "－", "27/28/28", "36/37"});
}

// ---- blank tariff codes ----------------------------------------------------------------

// A blank code in a TrainExtras record is empty: the category takes the code of category 0,
// so the row shows what it shows with that code written out.
struct BlankCodeCase {
    const char* name;
    const char* mainCode;
    int category;
    std::array<int, 7> km;
    Shown shown; // with the code blank or written out
};

void PrintTo(const BlankCodeCase& c, std::ostream* os) { *os << c.name; }

class BlankTariffCodes : public RowFares, public ::testing::WithParamInterface<BlankCodeCase> {
protected:
    FareSet priced(std::string_view code) {
        const BlankCodeCase& c = GetParam();
        f = FareFixture{};
        TrainSpec spec = codeTrain();
        spec.codes[0] = c.mainCode;
        spec.codes[c.category] = std::string(code);
        spec.lineCodes[c.category] = "201";
        build(spec);
        price(c.km);
        return f.fares;
    }
};

TEST_P(BlankTariffCodes, PricedAsTheMainCodeWrittenOut) {
    const BlankCodeCase& c = GetParam();
    const FareSet written = priced(c.mainCode);
    const FareSet blank = priced(" ");
    expectShown(written, c.shown, "written out");
    expectShown(blank, c.shown, "blank");
    EXPECT_EQ(textOf(blank, FareField::HardSleeperLower), textOf(written, FareField::HardSleeperLower));
    EXPECT_EQ(textOf(blank, FareField::SoftSleeperUpper), textOf(written, FareField::SoftSleeperUpper));
    EXPECT_EQ(blank.tariffKm, written.tariffKm);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BlankTariffCodes,
    ::testing::Values(
        // 500 km, 200 of them in category 2: priced on their own, not left out.
        BlankCodeCase{
            "fullOnCategory2", "1", 2, {300, 0, 200, 0, 0, 0, 0}, {"47", "73", "117", "－", "87/91/94", "132/137"}},
        BlankCodeCase{"differenceOnCategory5",
                      "0",
                      5,
                      {300, 0, 0, 0, 0, 100, 0},
                      {"34.5", "51.5", "0.5", "－", "64.5/67.5/68.5", "94.5/97.5"}},
        BlankCodeCase{"scaleOnCategory3",
                      "4",
                      3,
                      {300, 0, 0, 100, 0, 0, 0},
                      {"48.5", "71.5", "0.5", "－", "112.5/117.5/121.5", "165.5/172.5"}},
        BlankCodeCase{"trainTableOnCategory4",
                      "8",
                      4,
                      {300, 0, 0, 0, 100, 0, 0},
                      {"25", "37.7", "50.5", "－", "52.5/54/55.5", "73.5/76.5"}},
        // No main distance: category 1 with a blank code takes "7", the train table.
        BlankCodeCase{"emptyMainDistanceTakes7",
                      "7",
                      1,
                      {0, 300, 0, 0, 0, 0, 0},
                      {"25.5", "38.2", "51", "－", "53/54.5/56", "74/77"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A TrainExtras record whose codes 1..5 are blank prices like a train without one.
TEST_F(RowFares, BlankCodesPriceLikeATrainWithoutExtras) {
    const std::array<int, 7> km{300, 100, 0, 50, 0, 0, 0};
    TrainSpec plain = codeTrain();
    build(plain);
    const Shown withoutExtras = price(km);
    ASSERT_EQ(f.train.tariffCode(1), "");

    f = FareFixture{};
    TrainSpec blanks = codeTrain();
    blanks.percent2[4] = "  "; // a blank percentage: the record exists, every code blank
    build(blanks);
    const Shown withBlanks = price(km);
    ASSERT_EQ(f.train.tariffCode(1), " ");
    expectShown(f.fares, withoutExtras);
    EXPECT_EQ(withBlanks.hardSeat, "43.5");
}

// A blank scale code names no scale, even where a damaged file has a scale of blanks: the
// category is priced by the general tariff, as with a code that names no scale.
TEST_F(RowFares, BlankScaleCodeNamesNoScale) {
    const auto priced = [&](const char* lineCode) {
        f = FareFixture{};
        addScale(f.image, "   ", {{1, 9999, {900, 900, 90, 900, 900, 900, 900, 900, 90}}});
        TrainSpec spec = codeTrain();
        spec.codes = {"1", "4", "", "", "", ""};
        spec.lineCodes[1] = lineCode;
        build(spec);
        return price({300, 100, 0, 0, 0, 0, 0});
    };
    const Shown blank = priced("   ");
    const FareSet blankRow = f.fares;
    const Shown noScale = priced("999");
    expectShown(blankRow, noScale);
    EXPECT_EQ(blank.hardSeat, "37.5");
}

// ---- dated adjustment in a row ----------------------------------------------------------

TEST_F(RowFares, AdjustedRowShowsNoFareForAMissingSoftSeat) {
    addAdjustment(f.image, {0, "20261201", "20261231", "120"});
    TrainSpec spec;
    spec.availability = "1211"; // second class, no soft seat
    build(spec);
    price({500, 0, 0, 0, 0, 0, 0});
    // Hard seat 47 x 1.2 = 56.4 -> 56, then levies.
    expectShown(f.fares, {"57", "－", "117", "－", "107/109/113", "161/167"});
}

// ---- soft classes by difference ("6" on a category) ----------------------------------------

TEST_F(RowFares, SoftClassesByDifferenceHardClassesMerged) {
    TrainSpec spec = codeTrain();
    spec.codes = {"1", "", "6", "", "", ""};
    build(spec);
    price({300, 0, 100, 0, 0, 0, 0});
    expectShown(f.fares, {"36.5", "58.5", "70.5", "－", "70.5/73.5/75.5", "107.5/111.5"});
    // Merging for the hard classes: the main distance 400, the "6" category folded in.
    EXPECT_EQ(f.fares.tariffKm[0], 400);
    EXPECT_EQ(f.fares.tariffKm[2], 0);
}

} // namespace
} // namespace mocheng::fare::testing

namespace mocheng::fare::testing {
namespace {

// Air-conditioned express trains of the new type carry a first percentage of 50; with it
// the tariff gives today's published fares of the long-distance trains.
TEST_F(RowFares, PublishedFaresOfAirConditionedExpressTrains) {
    struct Case {
        int km;
        Shown shown;
    };
    const Case cases[] = {
        {1463, {"177.5", "－", "－", "－", "304.5/315.5/325.5", "476.5/497.5"}}, // Beijing - Shanghai
        {2294, {"251", "－", "－", "－", "426/441/456", "673/703"}},             // Beijing West - Guangzhou
    };
    for (const Case& c : cases) {
        FareFixture g;
        g.addStation("甲站");
        g.addStation("乙站");
        TrainSpec spec;
        spec.percent1[0] = "50";
        g.addTrain(spec);
        g.build();
        g.journey({c.km, 0, 0, 0, 0, 0, 0});
        g.price();
        expectShown(g.fares, c.shown, std::to_string(c.km) + " km");
    }
}

} // namespace
} // namespace mocheng::fare::testing

namespace mocheng::fare::testing {
namespace {

// One engine prices row after row; a row's fares are those of its own journey whatever
// was priced before it, in either order.
TEST(RowOrder, FaresDoNotDependOnTheRowBefore) {
    FareFixture f;
    f.addStation("甲站", {0, 0});
    f.addStation("乙站");
    addStationFare(f.image, 1, 0, {235, 372, 410, 425, 440, 630, 660, 500, 800});
    TrainSpec table; // train 0: its own fares, every class
    table.codes[0] = "7";
    table.availability = "1711";
    TrainSpec firstAndSecond; // train 1: the tariff, first and second class
    firstAndSecond.classCode = "D";
    firstAndSecond.availability = "1611";
    TrainSpec hardOnly; // train 2: hard classes only, by difference on a category
    hardOnly.codes = {"1", "0", "", "", "", ""};
    hardOnly.availability = "1010";
    for (const TrainSpec& t : {table, firstAndSecond, hardOnly}) f.addTrain(t);
    f.build();
    const std::array<std::array<int, 7>, 3> journeys{
        {{300, 0, 0, 0, 0, 0, 0}, {1200, 0, 0, 0, 0, 0, 40}, {150, 80, 0, 0, 0, 0, 0}}};
    const auto priceTrain = [&](FareEngine& engine, int train) {
        data::parseTrain(f.db, f.db.readRecord(data::Table::Trains, train), f.train);
        f.trainIndex = digits(train, 5);
        f.journey(journeys[train]);
        return engine.compute(f.input());
    };
    std::array<FareSet, 3> alone;
    for (int train = 0; train < 3; ++train) {
        FareEngine fresh;
        alone[train] = priceTrain(fresh, train);
    }
    for (const std::array<int, 3> order : {std::array{0, 1, 2}, std::array{2, 1, 0}, std::array{1, 0, 2}}) {
        FareEngine engine;
        for (const int train : order) EXPECT_EQ(priceTrain(engine, train), alone[train]) << "train " << train;
    }
    // The three journeys price differently, so a leftover would show.
    EXPECT_NE(alone[0].hardSeat, alone[2].hardSeat);
    EXPECT_NE(alone[1].secondClass, alone[0].secondClass);
}

} // namespace
} // namespace mocheng::fare::testing
