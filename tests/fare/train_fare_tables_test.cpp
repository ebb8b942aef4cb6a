// A train's own fares: dated rules with keyed amounts, station fares, codes "7" and "8".

#include "fare/fare_dates.h"
#include "fare/special_tables.h"
#include "fare_fixture.h"
#include "table_records.h"

#include <gtest/gtest.h>

namespace mocheng::fare::testing {
namespace {

using namespace std::chrono;

// No amount occurs twice within or across the two sets, so one expected value tells both which
// record and which class it came from. Amounts are tenths: 235 is 23.5 yuan.
constexpr TableAmounts kFirstFares{235, 372, 410, 425, 440, 630, 660, 500, 800};
constexpr TableAmounts kSecondFares{111, 222, 333, 344, 355, 666, 677, 788, 899};

// Gives the listed fields a marker value, so that a test can tell a field the lookup cleared to 0
// from one it never touched.
TariffAmounts filledWith(double v) {
    TariffAmounts s;
    for (double TariffAmounts::*m :
         {&TariffAmounts::hardSeat, &TariffAmounts::softSeat, &TariffAmounts::firstClass, &TariffAmounts::secondClass,
          &TariffAmounts::express, &TariffAmounts::hardUpper, &TariffAmounts::hardMiddle, &TariffAmounts::hardLower,
          &TariffAmounts::softUpper, &TariffAmounts::softLower, &TariffAmounts::airCon})
        s.*m = v;
    return s;
}

class TrainFareRules : public ::testing::Test {
protected:
    // Station 0 departs with KeyedFares 0..1 (keys K0001, K0002 to station 1).
    void build(int ruleCount, Range keyed = {0, 1}) {
        f.addStation("甲站", {}, keyed);
        f.addStation("乙站");
        // The order of these two calls fixes the positions: K0001 is record 0 and K0002 record 1,
        // which the default keyed range covers.
        addKeyedFare(f.image, 1, "K0001", kFirstFares);
        addKeyedFare(f.image, 1, "K0002", kSecondFares);
        TrainSpec spec;
        // Rules are added by the test before build, starting at record 0, so three rules give the
        // range 0 to 2. With a count of 0 the spec keeps its default range, which stands for a
        // train without rules.
        if (ruleCount > 0) {
            spec.fareRuleFirst = 0;
            spec.fareRuleLast = ruleCount - 1;
        }
        f.addTrain(spec);
        f.build();
    }
    // Looks up train 0 from station 0 to station 1. The day offset moves the date the rules are
    // checked against, not the travel date itself.
    bool lookup(TariffAmounts& s, std::string_view dayOffset = "0") {
        return lookupRuleFares(f.db, s, "0000", "0001", "00000", originDate(f.travelDate, dayOffset));
    }
    FareFixture f; // travel date 2026-12-20
};

struct CycleCase {
    const char* name;
    const char* start;
    const char* mask;
    const char* cycle;
    bool applies;
};

class RuleCycle : public TrainFareRules, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(RuleCycle, MaskBitOfTheCycleDay) {
    const CycleCase& c = GetParam();
    // Only the start date, mask and cycle vary. Scope "z" supplies the berths, first and second
    // class together, so a single rule shows whether all table amounts are written or cleared.
    addFareRule(f.image, c.start, "20261231", "z", c.mask, c.cycle, "K0001");
    build(1);
    TariffAmounts s = filledWith(7);
    EXPECT_EQ(lookup(s), c.applies);
    if (c.applies) {
        EXPECT_EQ(s.hardSeat, 235);
        EXPECT_EQ(s.firstClass, 800);
    } else {
        EXPECT_EQ(s.hardSeat, 0) << "not found: the table amounts are cleared";
        EXPECT_EQ(s.firstClass, 0);
    }
    EXPECT_EQ(s.express, 7) << "express and air-conditioning are not table amounts";
    EXPECT_EQ(s.airCon, 7);
}

// The cases follow one calculation: days from the rule's start to 2026-12-20, modulo the cycle,
// give the mask bit to test. A start on 20261219 with cycle 2 gives day 1, so mask 2 applies and
// mask 1 does not. A start on 20261214 with cycle 7 gives day 6, bit value 64, which mask 63
// lacks.
INSTANTIATE_TEST_SUITE_P(Days, RuleCycle,
                         ::testing::Values(CycleCase{"mask1StartDay", "20261220", "1", "2", true},
                                           CycleCase{"mask1SecondDayAfter", "20261218", "1", "2", true},
                                           CycleCase{"mask1DayBetween", "20261219", "1", "2", false},
                                           CycleCase{"mask2DayBetween", "20261219", "2", "2", true},
                                           CycleCase{"mask2StartDay", "20261220", "2", "2", false},
                                           CycleCase{"weeklyBit6", "20261214", "64", "7", true},
                                           CycleCase{"bitBeyondTheMask", "20261214", "63", "7", false},
                                           // A cycle of 0 or no number has no cycle day: the rule counts every day.
                                           CycleCase{"cycleZero", "20261219", "0", "00", true},
                                           CycleCase{"cycleBlank", "20261219", "0", "  ", true},
                                           CycleCase{"cycleNotANumber", "20261219", "2", "xx", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrainFareRules, OriginDateBeforeTheFirstRuleTakesItsAmounts) {
    // This rule starts after the origin date and its mask has no bit set, yet its K0002 amounts
    // are expected. The second rule does cover the date and would give 235 if the scan went on.
    addFareRule(f.image, "20270101", "20271231", "3", "0", "1", "K0002");
    addFareRule(f.image, "20261201", "20261231", "z", "1", "1", "K0001");
    build(2);
    TariffAmounts s = filledWith(7);
    ASSERT_TRUE(lookup(s));
    EXPECT_EQ(s.hardSeat, 111) << "whatever its mask, and the scan stops there";
    EXPECT_EQ(s.hardUpper, 333);
    // The marker survives because the table amounts are cleared only when no rule is found, not
    // before a rule with a narrower scope fills its part.
    EXPECT_EQ(s.firstClass, 7) << "scope 3 supplies no first class";
}

// Rules are applied in table order and each writes only the classes of its scope. The second rule
// replaces the seats and hard berths with K0002, while soft berths, second and first class stay
// from K0001. The third starts one day after the origin date; had it applied, the upper soft berth
// would be 666.
TEST_F(TrainFareRules, LaterApplyingRuleOverwritesWhatAnEarlierOneFilled) {
    addFareRule(f.image, "20261201", "20261231", "z", "1", "1", "K0001");
    addFareRule(f.image, "20261215", "20261225", "3", "1", "1", "K0002");
    addFareRule(f.image, "20261221", "20261225", "z", "1", "1", "K0002"); // not yet
    build(3);
    TariffAmounts s;
    ASSERT_TRUE(lookup(s));
    EXPECT_EQ(s.hardSeat, 111);
    EXPECT_EQ(s.softSeat, 222);
    EXPECT_EQ(s.hardUpper, 333);
    EXPECT_EQ(s.hardLower, 355);
    EXPECT_EQ(s.softUpper, 630) << "soft sleeper from the first rule";
    EXPECT_EQ(s.secondClass, 500);
    EXPECT_EQ(s.firstClass, 800);
}

TEST(TrainFareRuleScope, SelectsTheClasses) {
    const std::pair<const char*, std::array<bool, 4>> cases[] = {
        // second, first, hard sleeper, soft sleeper
        {"O", {true, false, false, false}}, {"M", {false, true, false, false}}, {"3", {false, false, true, false}},
        {"4", {false, false, false, true}}, {"6", {false, false, false, true}}, {"A", {false, false, false, true}},
    };
    for (const auto& [scope, has] : cases) {
        // A fresh fixture for each scope keeps exactly one rule in the table, so no amount can
        // come from another case.
        FareFixture g;
        g.addStation("甲站", {}, {0, 0});
        g.addStation("乙站");
        addKeyedFare(g.image, 1, "K0001", kFirstFares);
        addFareRule(g.image, "20261201", "20261231", scope, "1", "1", "K0001");
        TrainSpec spec;
        spec.fareRuleFirst = spec.fareRuleLast = 0;
        g.addTrain(spec);
        g.build();
        TariffAmounts s;
        ASSERT_TRUE(lookupRuleFares(g.db, s, "0000", "0001", "00000", sys_days{g.travelDate}));
        // The hard seat is supplied whatever the scope. The checks below can test against 0
        // because kFirstFares has no zero amount and s starts out empty.
        EXPECT_EQ(s.hardSeat, 235) << scope;
        EXPECT_EQ(s.secondClass != 0, has[0]) << scope;
        EXPECT_EQ(s.firstClass != 0, has[1]) << scope;
        EXPECT_EQ(s.hardMiddle != 0, has[2]) << scope;
        EXPECT_EQ(s.softLower != 0, has[3]) << scope;
    }
}

TEST_F(TrainFareRules, OriginDateCountsBackTheDayOffset) {
    // The rule is valid on 19 December only. Offset "0" keeps the origin date at the 20th, past
    // its end, and offset "1" moves it back to the 19th.
    addFareRule(f.image, "20261219", "20261219", "z", "1", "1", "K0001");
    build(1);
    TariffAmounts s;
    EXPECT_FALSE(lookup(s, "0"));
    EXPECT_TRUE(lookup(s, "1"));
}

TEST_F(TrainFareRules, StationWithoutKeyedFaresLeavesTheSet) {
    addFareRule(f.image, "20261201", "20261231", "z", "1", "1", "K0001");
    // First index 999999 above last index 1 makes an empty range. The lookup then returns before
    // it clears anything, unlike a search through rules that finds none applying.
    build(1, {999999, 1});
    TariffAmounts s = filledWith(7);
    EXPECT_FALSE(lookup(s));
    EXPECT_EQ(s.hardSeat, 7);
}

TEST_F(TrainFareRules, TrainWithoutRulesLeavesTheSet) {
    // The keyed fares exist here, but without a rule to name a key they are not reached, and the
    // amounts keep their marker.
    build(0);
    TariffAmounts s = filledWith(7);
    EXPECT_FALSE(lookup(s));
    EXPECT_EQ(s.hardSeat, 7);
}

class StationFares : public ::testing::Test {
protected:
    FareFixture f;
};

TEST_F(StationFares, FirstRecordOfTheTrainToTheArrival) {
    // The range 0 to 2 covers all three station fares below. Record 0 belongs to train 1 and is
    // skipped, and record 1 is the first match. Here the first match wins, whereas among fare
    // rules a later one overwrites.
    f.addStation("甲站", {0, 2});
    f.addStation("乙站");
    addStationFare(f.image, 1, 1, kSecondFares); // another train
    addStationFare(f.image, 1, 0, kFirstFares);
    addStationFare(f.image, 1, 0, kSecondFares);
    f.addTrain({});
    f.build();
    TariffAmounts s;
    ASSERT_TRUE(lookupStationFares(f.db, s, "0000", "0001", "00000"));
    EXPECT_EQ(s.hardSeat, 235);
    EXPECT_EQ(s.secondClass, 500);
    s = filledWith(7);
    // No record names train 2, so the search fails and clears the table amounts; express is not
    // one of them and keeps its marker.
    EXPECT_FALSE(lookupStationFares(f.db, s, "0000", "0001", "00002"));
    EXPECT_EQ(s.hardSeat, 0);
    EXPECT_EQ(s.express, 7);
}

TEST_F(StationFares, DamagedRangeReadsOnlyInsideTheTable) {
    // The range runs far past the single record in the table. The lookup has to stop at the
    // table's end and still find record 0.
    f.addStation("甲站", {0, 900000});
    f.addStation("乙站");
    addStationFare(f.image, 1, 0, kFirstFares);
    f.addTrain({});
    f.build();
    TariffAmounts s;
    EXPECT_TRUE(lookupStationFares(f.db, s, "0000", "0001", "00000"));
    // The opposite direction starts from a station that was given no station fare range, so
    // nothing is found.
    EXPECT_FALSE(lookupStationFares(f.db, s, "0001", "0000", "00000"));
}

// ---- train table segments --------------------------------------------------------------

TEST(TrainTableSegment, RulesFirstThenStationFaresInTenths) {
    FareFixture f;
    f.addStation("甲站", {0, 0});
    f.addStation("乙站");
    addStationFare(f.image, 1, 0, {125, 372, 410, 425, 440, 630, 660, 500, 800});
    TrainSpec spec; // fare rules "99999": straight to StationFares
    spec.availability = "1711";
    f.addTrain(spec);
    f.build();
    FareWork w = f.work();
    // A starting fare of 99 yuan makes the difference visible: adding 125 tenths would show 111.5
    // instead of 12.5.
    w.set.hardSeat = shownFare(990);
    addTrainTableSegment(w, 300, 0, 0);
    EXPECT_EQ(textOf(w.set.hardSeat), "12.5") << "replaced, not added to";
    EXPECT_EQ(textOf(w.set.softSeat), "37.2");
    EXPECT_EQ(textOf(w.set.secondClass), "50.0");
    EXPECT_EQ(textOf(w.set.firstClass), "80.0");
    EXPECT_EQ(textOf(w.set.hardBerths[1]), "42.5");
    EXPECT_EQ(textOf(w.set.softBerths[1]), "66.0");
    // The value fields hold the table amounts in tenths, the same numbers the shown fares are made
    // from.
    EXPECT_EQ(w.set.hardSeatValue, 125);
    EXPECT_EQ(w.set.softSeatValue, 372);
}

TEST(TrainTableSegment, PartialRuleScopeDoesNotTakeAnEarlierRowsAmounts) {
    FareFixture f;
    f.addStation("甲站", {}, {0, 0});
    f.addStation("乙站");
    addKeyedFare(f.image, 1, "K0001", kFirstFares);
    // Scope "3" supplies the seats and the hard berths only, so second class has no amount of its
    // own from this rule.
    addFareRule(f.image, "20261201", "20261231", "3", "1", "1", "K0001");
    TrainSpec spec;
    spec.availability = "1211";
    spec.fareRuleFirst = spec.fareRuleLast = 0;
    f.addTrain(spec);
    f.build();
    FareWork w = f.work();
    // Amounts as an earlier step or row could have left them.
    for (Fare* a : {&w.set.hardSeat, &w.set.softSeat, &w.set.firstClass, &w.set.secondClass}) *a = shownFare(5550);
    // The marker is 555 yuan in every fare, so any amount carried over from before would show up
    // in the result.
    for (Fare& a : w.set.hardBerths) a = shownFare(5550);
    for (Fare& a : w.set.softBerths) a = shownFare(5550);
    addTrainTableSegment(w, 300, 0, 0);
    EXPECT_EQ(textOf(w.set.hardSeat), "23.5");
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "41.0");
    EXPECT_EQ(textOf(w.set.secondClass), "0.0") << "the rule supplies no second class";
}

TEST(TrainTableSegment, WithoutTableFaresTheTariffIsAdded) {
    FareFixture f;
    f.addStation("甲站");
    f.addStation("乙站");
    f.addTrain({});
    f.build();
    FareWork w = f.work();
    // Ten yuan are already in the field. With neither rules nor station fares the tariff's 28 + 12
    // + 7 = 47 is added to them, giving 57, where a table fare would have replaced them.
    w.set.hardSeat = shownFare(100);
    addTrainTableSegment(w, 500, 0, 0);
    // 500 km: H 28, E 12, C 7; berths 28 + (41 - 10) + 19.
    EXPECT_EQ(textOf(w.set.hardSeat), "57");
    // The berths start empty, so this is the tariff alone: 28 + 31 + 19 = 78, without the 10-yuan
    // berth amount.
    EXPECT_EQ(textOf(w.set.hardBerths[0]), "78");
    EXPECT_EQ(textOf(w.set.softBerths[1]), "129");
    // The tariff path leaves the value field at 0; only fares found in the tables set it here.
    EXPECT_EQ(w.set.hardSeatValue, 0);
}

} // namespace
} // namespace mocheng::fare::testing
