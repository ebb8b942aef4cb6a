/*
 * Runs small hand-built networks through a search and checks what the rules of the travel day
 * leave in the stored rows and in the list. A network is loaded with a date, a query fills the row
 * store, and a refresh applies the rules to those rows and lists the ones that pass. Stored row
 * and list are checked apart, because a row dropped from the list stays in the store with its
 * status and remark. Other tests skip the search and hand rows or a ResultSet straight to
 * applyDayRules, pairVersions and resolveTimetableChange. Several of these write into the row they
 * judge, so tests that call them again reset its status first.
 */
#include "query/row_text.h"
#include "query/running_days.h"
#include "session_fixture.h"

namespace mocheng::query::testing {
namespace {

using namespace std::chrono;

// K1 北京 08:00 -> 天津 09:30/09:35 -> 南京 23:58/00:03 (day 1) -> 上海 03:05 (day 1).
NetworkBuilder lineWithRules(std::vector<RuleSpec> rules) {
    TrainSpec k1;
    k1.numbers = "K1";
    // A stop gives station, arrival, departure, day and kilometres. 南京 bears day 1 because the
    // train leaves it after midnight, though it arrives at 23:58 on day 0. A duration recomputed
    // from that day alone is therefore 24 hours too long: 08:00 to 23:58 is 15:58, and with the
    // day added 39:58, which one of the cases below expects.
    k1.stops = {{"北京", "", "0800", 0, 0},
                {"天津", "0930", "0935", 0, 137},
                {"南京", "2358", "0003", 1, 1153},
                {"上海", "0305", "", 1, 1463}};
    k1.rules = std::move(rules);
    NetworkBuilder b;
    b.add(k1);
    return b;
}

// One rule set with the row it must lead to. The expected times belong to the stored row, so they
// are checked for unlisted rows too. In these cases status 0 goes with a row left out of the list,
// while 1 and 4 stay listed.
struct RuleCase {
    const char* name;
    std::vector<RuleSpec> rules;
    year_month_day travel;
    const char* to; // arrival station of the query from 北京
    bool listed;
    int status;
    const char* remark;
    const char* depart;
    const char* arrive;
    // Counted across midnight from the times after the rules: 08:15 to 03:05 the next day is 15:45
    // + 3:05 = 18:50.
    const char* duration;
};

class DayRules : public SessionTest, public ::testing::WithParamInterface<RuleCase> {};

// The store must hold its one row in every case, even where the list is empty. That is why the row
// is read from rows() and not through the table.
TEST_P(DayRules, ApplyToTheStoredRowWhenTheListIsRefreshed) {
    const RuleCase& c = GetParam();
    load(lineWithRules(c.rules), c.travel);
    ASSERT_EQ(query("北京", c.to), Outcome::Ran);
    ASSERT_EQ(s().rows().count(), 1);
    const ResultRow& row = s().rows().row(0);
    EXPECT_EQ(s().table().rowCount(), c.listed ? 1 : 0);
    EXPECT_EQ(row.runStatus, c.status);
    EXPECT_EQ(u(rowString(row, RowField::Remark)), c.remark);
    EXPECT_EQ(rowString(row, RowField::DepartTime), c.depart);
    EXPECT_EQ(rowString(row, RowField::ArriveTime), c.arrive);
    EXPECT_EQ(rowString(row, RowField::Duration), c.duration);
}

// These dates are picked against the rule dates below: 15 June lies inside the suspension of 10 to
// 20 June, and 16 June is one day off the weekly rule that matches on the 15th.
constexpr year_month_day kJun15{year{2026} / 6 / 15}; // Monday
constexpr year_month_day kJun16{year{2026} / 6 / 16};
constexpr year_month_day kJan15{year{2026} / 1 / 15};
constexpr year_month_day kDec20{year{2026} / 12 / 20};

// The fields are first date, last date and kind; '0' suspends the train and '1' lets it run. The
// last date is itself still suspended, so a rule ending 20260620 gives the remark 20260621开行.
RuleSpec suspend(const char* from, const char* to) { return {from, to, '0'}; }
RuleSpec runs(const char* from, const char* to) { return {from, to, '1'}; }
// A 'P' rule changes the times at one station. With a cycle of 1 the pattern "1" matches on each
// day of June, while "2" does not match on the 15th. A row uses the departure at its from station
// and the arrival at its to station, so the cases put "0000" for the time that plays no part.
RuleSpec times(const char* station, const char* arrive, const char* depart, const char* pattern = "1") {
    return {"20260601", "20260630", 'P', pattern, 1, station, arrive, depart};
}
// Kind 'Q' cancels the call at the station and 'R' keeps it. The dates default to the whole of
// June, so a case that must miss the travel day passes its own.
RuleSpec stop(char kind, const char* station, const char* from = "20260601", const char* to = "20260630") {
    return {from, to, kind, "1", 1, station};
}

// Where two rules of a case both match, the earlier one decides, hence the pairs that differ just
// in their order. The weekly rule counts from 8 June: the 15th is seven days on and matches again,
// the 16th does not. A resumption is judged by the difference of the yyyymm numbers: 202607 -
// 202601 = 6 is still listed with status 4, 202608 - 202601 = 7 gives status 0 and no list entry.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DayRules,
    ::testing::Values(
        RuleCase{"NoRules", {}, kJun15, "上海", true, 1, "", "08:00", "03:05", "19:05"},
        RuleCase{"SuspendedUntilTheDayAfterToDate",
                 {suspend("20260610", "20260620")},
                 kJun15,
                 "上海",
                 true,
                 4,
                 "20260621开行",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"SuspensionOutsideItsDates",
                 {suspend("20260616", "20260620")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"ResumingSixMonthsLaterStaysListed",
                 {suspend("20260110", "20260714")},
                 kJan15,
                 "上海",
                 true,
                 4,
                 "20260715开行",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"ResumingSevenMonthsLaterIsNotValid",
                 {suspend("20260110", "20260814")},
                 kJan15,
                 "上海",
                 false,
                 0,
                 "20260815开行",
                 "08:00",
                 "03:05",
                 "19:05"},
        // December to January subtracts to 89: the plain yyyymm difference.
        RuleCase{"ResumingAcrossTheYearEndIsNotValid",
                 {suspend("20261201", "20270110")},
                 kDec20,
                 "上海",
                 false,
                 0,
                 "20270111开行",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"WeeklySuspensionOnItsDay",
                 {{"20260608", "20260630", '0', "1", 7}},
                 kJun15,
                 "上海",
                 true,
                 4,
                 "今日停运",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"WeeklySuspensionOffItsDay",
                 {{"20260608", "20260630", '0', "1", 7}},
                 kJun16,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"RunningRuleBeforeSuspensionWins",
                 {runs("20260601", "20260630"), suspend("20260610", "20260620")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"RunningRuleAfterSuspensionIsTooLate",
                 {suspend("20260610", "20260620"), runs("20260601", "20260630")},
                 kJun15,
                 "上海",
                 true,
                 4,
                 "20260621开行",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"TimeChangeAtTheDeparture",
                 {times("北京", "0000", "0815")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:15",
                 "03:05",
                 "18:50"},
        RuleCase{"TimeChangeAtTheArrivalCountsTheArrivalDate",
                 {times("上海", "0330", "0000")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:30",
                 "19:30"},
        RuleCase{"FirstTimeChangeWins",
                 {times("北京", "0000", "0815"), times("北京", "0000", "0900")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:15",
                 "03:05",
                 "18:50"},
        RuleCase{"TimeChangeOffItsDayKeepsTheTime",
                 {times("北京", "0000", "0815", "2")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        // Any time rule recomputes the duration, without the midnight correction of the
        // row builder (南京 is reached before midnight and left after it).
        RuleCase{"TimeRuleElsewhereStillRecomputesTheDuration",
                 {times("天津", "0000", "0000")},
                 kJun15,
                 "南京",
                 true,
                 1,
                 "",
                 "08:00",
                 "23:58",
                 "39:58"},
        RuleCase{"StopCancelledAtTheDeparture",
                 {stop('Q', "北京")},
                 kJun15,
                 "上海",
                 false,
                 0,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{
            "StopCancelledAtTheArrival", {stop('Q', "上海")}, kJun15, "上海", false, 0, "", "08:00", "03:05", "19:05"},
        RuleCase{"StopCancelledOutsideItsDates",
                 {stop('Q', "北京", "20260701", "20260731")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"StopKeptBeforeCancelledWins",
                 {stop('R', "北京"), stop('Q', "北京")},
                 kJun15,
                 "上海",
                 true,
                 1,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"},
        RuleCase{"StopKeptAfterCancelledIsTooLate",
                 {stop('Q', "北京"), stop('R', "北京")},
                 kJun15,
                 "上海",
                 false,
                 0,
                 "",
                 "08:00",
                 "03:05",
                 "19:05"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two calls differ in nothing but the query mode, so the change from 1 to 0 can come from the
// mode alone.
TEST_F(SessionTest, StopCancellationDoesNotApplyToTheTrainNumberQuery) {
    load(lineWithRules({stop('Q', "北京")}));
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ResultRow row = s().rows().row(0);
    // The query has already applied the 'Q' rule to this row. Setting the status back to 1 makes
    // the check below show what this call does, not what the search left behind. The row is a
    // copy, so the store keeps its own.
    row.runStatus = 1;
    applyDayRules(db, row, kTravelDate, QueryMode::TrainNumber);
    EXPECT_EQ(row.runStatus, 1);
    applyDayRules(db, row, kTravelDate, QueryMode::StationToStation);
    EXPECT_EQ(row.runStatus, 0);
}

// The filter has to be set before the search, so that the building pass already runs with it. The
// search is called directly here to look at the list between that pass and the refresh.
TEST_F(SessionTest, SuspensionShowsInTheBuildingPassAndGoesInTheRefreshWithRunningOnly) {
    load(lineWithRules({suspend("20260610", "20260620")}));
    s().presetFilter(Filter::RunningOnly, true);
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, g("上海"));
    s().setMode(query::QueryMode::StationToStation);
    ASSERT_EQ(s().searchStationToStation(), Outcome::Ran);
    EXPECT_EQ(s().table().rowCount(), 1); // judged by the status it came in with
    // The building pass listed the row by its earlier status and then left it suspended; this
    // refresh meets the suspended status, so RunningOnly drops the row and the count text falls to
    // 0 as well.
    s().refreshList();
    EXPECT_EQ(s().table().rowCount(), 0);
    EXPECT_EQ(s().resultCount(), "0");
}

// The network has a single rule. First the end of the row's rule range is moved past the table,
// then its start too, and the status is put back to 1 before each call so that a changed value
// must come from that call.
TEST_F(SessionTest, RuleRangeOutsideTheTableIsCutToIt) {
    TrainSpec k1;
    k1.numbers = "K1";
    k1.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "", 0, 1463}};
    k1.rules = {suspend("20260610", "20260620")};
    NetworkBuilder b;
    b.add(k1);
    load(b);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ResultRow row = s().rows().row(0);
    row.runStatus = 1;
    // Far beyond the last rule record: the range is cut at the end of the table, the one
    // suspension in it still applies, and the status becomes 4.
    row.dayRuleLast = "99998";
    applyDayRules(db, row, kTravelDate, QueryMode::StationToStation);
    EXPECT_EQ(row.runStatus, 4);
    row.runStatus = 1;
    // Now the range also starts behind the only rule. Nothing is left after the cut, so the status
    // must stay 1.
    row.dayRuleFirst = "00005";
    applyDayRules(db, row, kTravelDate, QueryMode::StationToStation);
    EXPECT_EQ(row.runStatus, 1);
}

// Version pairing on hand-made rows: two versions of one train, the second with a letter
// in its full number, as the data marks them.
const RowRemark kNote = [] {
    // A remark that is easy to recognise: the pairing tests compare with it to see whether a call
    // cleared or replaced the row's remark.
    RowRemark r;
    r.kind = RowRemark::Kind::NotDaily;
    return r;
}();

// Makes twins by default: "T13" and "T13A" get different train records but share the shown number
// and all four stations. A test changes one of these fields to break the match. The text fields
// are set from literals, whose characters outlive the rows.
ResultRow version(const char* full, int status) {
    ResultRow r;
    r.fullTrainNumber = full;
    r.trainIndex = full; // a record of its own per version
    r.shownNumber = "T13";
    r.originStation = "A";
    r.terminalStation = "B";
    r.fromStation = "A";
    r.toStation = "B";
    r.runStatus = status;
    r.remark = kNote;
    return r;
}

// Two neighbouring versions by status, and which of them is judged. By the case names, 1 is
// running, 3 not running on the day and 4 suspended. The field kept is the value pairVersions
// returns; remarkKept tells whether the judged row still has kNote afterwards.
struct PairCase {
    const char* name;
    int firstStatus, secondStatus;
    int judged; // index of the row filtered
    bool kept;
    bool remarkKept;
};

class PairVersions : public ::testing::TestWithParam<PairCase> {};

// Both rows are stored before one is judged, because the verdict depends on the neighbour after
// the row as well as on the one before it.
TEST_P(PairVersions, NeighbouringTwinsDecide) {
    const PairCase& c = GetParam();
    ResultSet set;
    set.row(set.nextRow()) = version("T13", c.firstStatus);
    set.row(set.nextRow()) = version("T13A", c.secondStatus);
    ResultRow& judged = set.row(c.judged);
    EXPECT_EQ(pairVersions(set, judged), c.kept);
    EXPECT_EQ(judged.remark == kNote, c.remarkKept);
}

// A first row that is not running gives way to the twin behind it, even when that twin is not
// running either (3, 3). A second row is dropped behind a running one (1, 3) but kept behind one
// that is not running (3, 1), where it loses its remark. A suspended second row (3, 4) keeps it.
// Dropped rows leave their remark untouched.
INSTANTIATE_TEST_SUITE_P(Cases, PairVersions,
                         ::testing::Values(PairCase{"RunningBeforeLaterVersion", 1, 2, 0, true, false},
                                           PairCase{"NotRunningBeforeRunningIsDropped", 3, 1, 0, false, true},
                                           PairCase{"SuspendedBeforeRunningIsDropped", 4, 1, 0, false, true},
                                           PairCase{"NotRunningBeforeNotRunningIsDropped", 3, 3, 0, false, true},
                                           PairCase{"AfterRunningIsDropped", 1, 3, 1, false, true},
                                           PairCase{"AfterNotRunningLosesRemark", 3, 1, 1, true, false},
                                           PairCase{"SuspendedAfterOtherKeepsRemark", 3, 4, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairVersionsTwins, RowsThatDifferInRouteAreNotTwins) {
    ResultSet set;
    set.row(set.nextRow()) = version("T13", 3);
    ResultRow other = version("T13A", 1);
    // The statuses 3 and 1 would drop row 0 if the two were twins, as
    // NotRunningBeforeRunningIsDropped shows. The other terminal alone makes it stay, with its
    // remark.
    other.terminalStation = "C";
    set.row(set.nextRow()) = other;
    EXPECT_TRUE(pairVersions(set, set.row(0)));
    EXPECT_TRUE(set.row(0).remark == kNote);
}

TEST(PairVersionsTwins, RowsOfOneTrainRecordAreNotVersionsOfEachOther) {
    // A train calling twice at both stations gives look-alike rows of one record.
    ResultSet set;
    set.row(set.nextRow()) = version("Y5", 1);
    set.row(set.nextRow()) = version("Y5", 1);
    // Both positions are judged, so neither the look-alike behind a row nor the one before it may
    // count as another version.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pairVersions(set, set.row(i))) << i;
        EXPECT_TRUE(set.row(i).remark == kNote) << i;
    }
}

// Row 2 is the later version, with status 2 and a start date. The search for the row to remark
// passes over row 0, whose status is 0, and takes row 1. Its remark is written from row 2's
// validFrom, 20260701 becoming 2026.07.01, and the false result drops row 2.
TEST(ResolveTimetableChange, FirstRunningVersionTakesTheChangeDateAndTheLaterOneIsDropped) {
    ResultSet set;
    set.row(set.nextRow()) = version("T13", 0);
    set.row(set.nextRow()) = version("T13", 3);
    set.row(set.nextRow()) = version("T13A", 2);
    set.row(2).validFrom = "20260701";
    EXPECT_FALSE(resolveTimetableChange(set, set.row(2)));
    EXPECT_TRUE(set.row(0).remark == kNote);
    EXPECT_EQ(u(rowString(set.row(1), RowField::Remark)), "2026.07.01调图");

    // With another shown number, row 1 no longer matches, and row 0 still does not count because
    // of its status. No earlier version is left to take the date, so row 2 is kept.
    set.row(1).shownNumber = "T14";
    EXPECT_TRUE(resolveTimetableChange(set, set.row(2)));
}

TEST_F(SessionTest, TimetableChangeOfAnExtendedTrainIsNotedOnTheRunningVersion) {
    TrainSpec before, after;
    before.numbers = "T13";
    before.validTo = "20260630";
    before.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "", 0, 1463}};
    after.numbers = "T13A";
    after.validFrom = "20260701";
    // The later version runs on to 杭州, so the terminals differ and the two are no twins for
    // pairVersions. The change must be noted by way of the shown number instead.
    after.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "1810", 0, 1463}, {"杭州", "1930", "", 0, 1664}};
    // The train keeps T13A as its full number while its stops show T13, the number the two
    // versions are matched by.
    for (auto& st : after.stops) st.number = "T13";
    NetworkBuilder b;
    b.add(before).add(after);
    load(b);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ASSERT_EQ(listed(), (std::vector<std::string>{"T13 北京-上海"}));
    EXPECT_EQ(column(15), (std::vector<std::string>{"2026.07.01调图"}));
}

// Two versions of T13 with the same route, the second from 1 July 2026: twins for the
// version pairing. Whatever the pairing judges, the remark the running-day steps wrote
// stays in the stored row, and the list shows that row's remark.
TEST_F(SessionTest, RemarksSurviveTheVersionPairing) {
    TrainSpec before, after;
    before.numbers = "T13";
    before.validTo = "20260630";
    after.numbers = "T13A";
    after.validFrom = "20260701";
    for (TrainSpec* t : {&before, &after}) {
        // Same stations and same number at the stops for both trains; they differ in their full
        // number and validity dates.
        t->stops = {{"北京", "", "0800", 0, 0, "T13"}, {"上海", "1800", "", 0, 1463, "T13"}};
    }
    NetworkBuilder b;
    b.add(before).add(after);
    // The stations and the number listed are the same for all three dates, so validFrom is what
    // tells which version the row belongs to. On 1 December 2025 the earlier version is the one
    // listed, with its own start date as remark.
    const struct {
        std::chrono::year_month_day date;
        const char* remark; // of the one row listed
        const char* validFrom;
    } cases[] = {
        {kTravelDate, "2026.07.01调图", "20260101"},                      // the running version notes the change
        {std::chrono::year{2026} / 7 / 5, "", "20260701"},                // the new version alone
        {std::chrono::year{2025} / 12 / 1, "2026.01.01开行", "20260101"}, // neither runs yet
    };
    for (const auto& c : cases) {
        load(b, c.date);
        for (bool refreshedAgain : {false, true}) {
            // The query has to come first, since the filter call works on the rows it stored. That
            // call is made for the refresh it causes, which must leave both row and list as they
            // were.
            if (refreshedAgain)
                s().setFilter(Filter::OriginOnly, false);
            else
                ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
            ASSERT_EQ(listed(), std::vector<std::string>{"T13 北京-上海"}) << c.validFrom;
            const ResultRow& row = rowOf(0);
            EXPECT_EQ(row.validFrom, c.validFrom);
            EXPECT_EQ(u(rowString(row, RowField::Remark)), c.remark)
                << c.validFrom << " refreshed again " << refreshedAgain;
            EXPECT_EQ(column(15), std::vector<std::string>{c.remark}) << c.validFrom;
        }
    }
}

} // namespace
} // namespace mocheng::query::testing

namespace mocheng::query::testing {
namespace {

// T13 runs every other day (not today); its later version T13A, a record of its own with
// the same number at the stops and the same route, runs daily.
NetworkBuilder twinVersions() {
    TrainSpec older, newer;
    older.numbers = "T13";
    older.cycleDays = 2;
    older.validFrom = "20260614";
    older.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "", 0, 1463}};
    newer.numbers = "T13A";
    newer.validFrom = "20260601";
    // Copied once the older version's stops are complete, so that the routes are equal; the loop
    // after it then changes the number in the copy alone.
    newer.stops = older.stops;
    for (auto& st : newer.stops) st.number = "T13";
    NetworkBuilder b;
    b.add(older).add(newer).train("K5", {{"北京", "", "0900", 0, 0}, {"天津", "1000", "", 0, 137}});
    return b;
}

TEST_F(SessionTest, TwinVersionsShowTheRunningOneWhateverQueriesCameBefore) {
    load(twinVersions());
    // The second pass repeats both kinds of query in the same session, so anything kept from the
    // first pass, or from the other kind, would show as a different version or a stray remark.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
        EXPECT_EQ(column(17), std::vector<std::string>{"T13A"}) << pass;
        EXPECT_EQ(column(15), std::vector<std::string>{""}) << pass;
        ASSERT_EQ(query("北京", ""), Outcome::Ran);
        EXPECT_EQ(column(17), (std::vector<std::string>{"T13A", "K5"})) << pass;
    }
}

} // namespace
} // namespace mocheng::query::testing

namespace mocheng::query::testing {
namespace {

// Both versions of a timetable change bear the same full number, as data files write them
// (the number query tells them apart by a suffix letter). The running version must stay.
TEST_F(SessionTest, VersionsWithOneFullNumberListTheVersionOfTheDay) {
    TrainSpec before, after;
    before.numbers = "T13";
    before.validTo = "20260630";
    before.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "", 0, 1463}};
    // The copy takes over number, stops and dates; what follows replaces the dates and times but
    // leaves the full number T13 on both. The departure time, 08:00 or 07:30, is then what shows
    // which version was listed.
    after = before;
    after.validFrom = "20260701";
    after.validTo = "20271231";
    after.stops = {{"北京", "", "0730", 0, 0}, {"上海", "1700", "", 0, 1463}};
    NetworkBuilder b;
    b.add(before).add(after);

    load(b);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ASSERT_EQ(listed(), (std::vector<std::string>{"T13 北京-上海"}));
    EXPECT_EQ(column(4), (std::vector<std::string>{"08:00"}));

    // Four days after the change the same network must list the later version instead.
    load(b, std::chrono::year{2026} / 7 / 5);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ASSERT_EQ(listed(), (std::vector<std::string>{"T13 北京-上海"}));
    EXPECT_EQ(column(4), (std::vector<std::string>{"07:30"}));
}

// A refresh applies the rules for the travel date it runs with, also to a row they were
// applied to for another date (the search's pass, or an earlier refresh).
struct DateChangeCase {
    // The network is loaded and searched with the first date and refreshed with the second. Status
    // and remark are those expected after the refresh.
    const char* name;
    year_month_day searched, refreshed;
    int status;
    const char* remark;
};

class DayRulesAfterDateChange : public SessionTest, public ::testing::WithParamInterface<DateChangeCase> {};

TEST_P(DayRulesAfterDateChange, RefreshAppliesTheRulesOfTheNewDate) {
    const DateChangeCase& c = GetParam();
    load(lineWithRules({suspend("20260610", "20260620")}), c.searched);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    s().setTravelDate(c.refreshed);
    // Sets the filter to the value it already has: the selection stays the same, but the list is
    // refreshed with the new travel date.
    s().setFilter(Filter::Up, s().filter(Filter::Up));
    s().setFilter(Filter::Up, s().filter(Filter::Up)); // twice: the second finds the rules applied
    const ResultRow& row = s().rows().row(0);
    EXPECT_EQ(row.runStatus, c.status);
    EXPECT_EQ(u(rowString(row, RowField::Remark)), c.remark);
    ASSERT_EQ(s().table().rowCount(), 1);
    // The text in the list must agree with the stored row, not still show the remark of the date
    // searched.
    EXPECT_EQ(u(s().table().text(0, kRemarkColumn)), c.remark);
}

// Five days before the suspension of 10 to 20 June begins, so the search finds the train running.
constexpr year_month_day kJun5{year{2026} / 6 / 5};

INSTANTIATE_TEST_SUITE_P(Dates, DayRulesAfterDateChange,
                         ::testing::Values(DateChangeCase{"RunningThenSuspended", kJun5, kJun15, 4, "20260621开行"},
                                           DateChangeCase{"SuspendedOnBoth", kJun15, kJun15, 4, "20260621开行"},
                                           DateChangeCase{"RunningOnBoth", kJun5, kJun5, 1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The earlier version of a train, suspended by its rules, is remarked by the later one,
// which starts after the travel date. Each refresh applies the rules to it again (they
// write their own remark over the change's) before it is listed and remarked once more, so
// the list shows the rules' remark, whichever refresh it is.
TEST_F(SessionTest, RefreshAppliesTheRulesAgainToARowTheTimetableChangeRemarked) {
    TrainSpec before, after;
    before.numbers = "K1";
    before.validTo = "20260630";
    before.stops = {{"北京", "", "0800", 0, 0}, {"上海", "1800", "", 0, 1463}};
    before.rules = {suspend("20260610", "20260620")};
    after = before;
    // Just the earlier version is suspended; without this the copy would bring the rule along to
    // the later one.
    after.rules.clear();
    after.validFrom = "20260701";
    after.validTo = "20271231";
    NetworkBuilder b;
    b.add(before).add(after);
    load(b, kJun15);
    // The first round lists by a query, the other two by refreshes of the same stored rows, which
    // by then already bear the remark of the timetable change.
    for (int refresh = 0; refresh < 3; ++refresh) {
        if (refresh == 0)
            ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
        else
            s().setFilter(Filter::Up, s().filter(Filter::Up));
        ASSERT_EQ(listed(), (std::vector<std::string>{"K1 北京-上海"})) << "refresh " << refresh;
        EXPECT_EQ(column(kRemarkColumn), (std::vector<std::string>{"20260621开行"})) << "refresh " << refresh;
        // Row and list differ here on purpose: the list took its text while the rules' remark
        // stood in the row, and the later version then wrote its change into the stored row.
        EXPECT_EQ(s().rows().row(0).remark.kind, RowRemark::Kind::TimetableChange) << "refresh " << refresh;
    }
}

} // namespace
} // namespace mocheng::query::testing
