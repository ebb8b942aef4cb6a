#include "query/row_text.h"
#include "session_fixture.h"

namespace mocheng::query::testing {
namespace {

// K1/K2 北京 -> 天津 -> 济南 -> 南京 (across midnight) -> 上海; T2 上海 -> 北京;
// Y5 北京 -> 天津 -> 北京 -> 天津 (calls twice at both); Z99 北京 -> 拉萨 in four days.
NetworkBuilder network() {
    // Expected lists below follow the order in which the trains are added here, and K1/K2 has
    // index 0. A train added in front or between changes them.
    NetworkBuilder b;
    TrainSpec k1;
    k1.numbers = "K1/K2";
    // Only 北京 and 济南 have their own kilometre split. The first six categories of 济南 add up to its
    // 495 km (400 + 60 + 20 + 10 + 4 + 1); the seventh, 30, stands outside that sum.
    k1.stops = {{"北京", "", "0800", 0, 0, "K1", std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}},
                {"天津", "0930", "0935", 0, 137, "K1"},
                {"济南", "1300", "1310", 0, 495, "K2", std::array<int, 7>{400, 60, 20, 10, 4, 1, 30}},
                {"南京", "2358", "0003", 1, 1153, "K2"},
                {"上海", "0305", "", 1, 1463, "K2"}};
    b.add(k1);
    b.train("T2", {{"上海", "", "1900", 0, 0}, {"北京", "0700", "", 1, 1463}});
    b.train("Y5", {{"北京", "", "0600", 0, 0},
                   {"天津", "0730", "0740", 0, 137},
                   {"北京", "0900", "0910", 0, 274},
                   {"天津", "1030", "", 0, 411}});
    TrainSpec z;
    z.numbers = "Z99";
    z.classCode = '1';
    z.airConditioned = '0';
    // 08:00 to 12:00 four days later is 100 hours, more than two digits can show.
    z.stops = {{"北京", "", "0800", 0, 0}, {"拉萨", "1200", "", 4, 3757}};
    b.add(z);
    // Five characters are ten bytes in GB2312, the full length a typed name is cut or padded to.
    // Neither of these two stations has a train.
    b.addStation("乌鲁木齐南");
    b.addStation("TEST");
    return b;
}

class StationSearch : public SessionTest {
protected:
    void SetUp() override { load(network()); }
};

// Y5 calls at 北京, 天津, 北京, 天津. Counting its stops from 1, the pairs with the arrival behind the
// departure are 1-2, 1-4 and 3-4, hence three rows; 3-2 runs backwards and is left out.
TEST_F(StationSearch, PairsComeInStopOrderWithEveryCallOfATrainThatCallsTwice) {
    // Switched off before the search, because the default would show Y5 once.
    s().presetFilter(Filter::RemoveDuplicates, false);
    ASSERT_EQ(query("北京", "天津"), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"K1 北京-天津", "Y5 北京-天津", "Y5 北京-天津", "Y5 北京-天津"}));
    EXPECT_EQ(column(4), (std::vector<std::string>{"08:00", "06:00", "06:00", "09:10"}));
    EXPECT_EQ(column(6), (std::vector<std::string>{"09:30", "07:30", "10:30", "10:30"}));
    EXPECT_EQ(s().resultCount(), "4");
}

TEST_F(StationSearch, DuplicateTrainsAreListedOnceByDefault) {
    ASSERT_EQ(query("北京", "天津"), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"K1 北京-天津", "Y5 北京-天津"}));
    EXPECT_EQ(s().rows().count(), 4); // the rows stay for a later refresh
    // The list is rebuilt from the four stored rows, with no new search.
    s().setFilter(Filter::RemoveDuplicates, false);
    EXPECT_EQ(s().table().rowCount(), 4);
}

// K1/K2 calls at both stations too, but at 北京 first, so it must not appear.
TEST_F(StationSearch, OnlyTrainsThatReachTheArrivalLaterInTheirRoute) {
    ASSERT_EQ(query("上海", "北京"), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"T2 上海-北京"}));
}

TEST_F(StationSearch, RowCarriesTimesDaysDistanceCategoriesAndNumbers) {
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    ASSERT_EQ(s().table().rowCount(), 1);
    const ResultRow& r = rowOf(0);
    EXPECT_EQ(u(r.fromStation), "北京");
    EXPECT_EQ(u(r.toStation), "济南");
    EXPECT_EQ(rowString(r, RowField::DepartTime), "08:00");
    EXPECT_EQ(rowString(r, RowField::ArriveTime), "13:00");
    EXPECT_EQ(r.fromDay, "0");
    EXPECT_EQ(r.toDay, "0");
    // 08:00 to 13:00, in minutes.
    EXPECT_EQ(r.durationMinutes, 300);
    EXPECT_EQ(r.distance, 495);
    EXPECT_EQ(r.tariffKm, (std::array<int, 7>{400, 60, 20, 10, 4, 1, 30}));
    EXPECT_EQ(r.tariffKmSum, 495); // category 6 is not summed
    EXPECT_EQ(u(rowString(r, RowField::Route)), "北京-上海");
    EXPECT_EQ(u(r.originStation), "北京");
    EXPECT_EQ(u(r.terminalStation), "上海");
    EXPECT_EQ(r.fullTrainNumber, "K1/K2");
    // The shown number starts with a blank, which listed() strips and which the stop's own number
    // below does not have.
    EXPECT_EQ(rowString(r, RowField::TrainNumber), " K1");
    EXPECT_EQ(r.stopTrainNumber, "K1");
    EXPECT_EQ(r.trainIndex, "00000");
    EXPECT_EQ(u(r.className), "新空特快");
    EXPECT_EQ(trainFactsOf(db, 0)->kind.expressFactor, 2); // prices the row
    EXPECT_EQ(rowString(r, RowField::SortKey), "08:00");
    EXPECT_EQ(r.highlight, 0);
    // 1 for a train that runs on the travel date. Other tests here expect 3 on a day off and 0
    // outside the validity dates.
    EXPECT_EQ(r.runStatus, 1);
    EXPECT_EQ(r.validFrom, "20260101");
    EXPECT_EQ(r.dayRuleFirst, "99999");
    // The list item shows the eighteen columns of the row.
    EXPECT_EQ(column(0), std::vector<std::string>{" K1"});
    EXPECT_EQ(column(2), std::vector<std::string>{"新空特快"});
    EXPECT_EQ(column(8), std::vector<std::string>{"05:00"});
    EXPECT_EQ(column(17), std::vector<std::string>{"K1/K2"});
}

// A row views the data file, never a buffer of the session: a copy kept by a reader (the
// journey rows, the detail window) shows the same texts after later searches reuse every
// slot and scratch, and its texts do not depend on the slot it was built in.
TEST_F(StationSearch, ACopiedRowKeepsItsTextsThroughLaterSearches) {
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    // Copied by value on purpose: a reference would follow the slot and show the next search's
    // train.
    const ResultRow kept = rowOf(0);
    std::vector<std::string> texts;
    for (int f = 0; f < kRowFieldCount; ++f) texts.push_back(rowString(kept, RowField(f)));
    // Each search puts another train or another arrival into the first slot, so a text that still
    // pointed into the slot would change.
    for (const auto& [from, to] : {std::pair{"上海", "北京"}, std::pair{"北京", "拉萨"}, std::pair{"北京", ""}}) {
        ASSERT_EQ(query(from, to), Outcome::Ran);
        for (int f = 0; f < kRowFieldCount; ++f) EXPECT_EQ(rowString(kept, RowField(f)), texts[f]) << f;
    }
    EXPECT_EQ(u(texts[int(RowField::Route)]), "北京-上海");
    EXPECT_EQ(texts[int(RowField::DepartTime)], "08:00");
}

// The train is K1 up to 天津 and K2 from 济南 on. The split of a segment is arrival minus departure in
// each category. 上海 has its 1463 km in category 0, so that category gives 1063 and the others the
// negated values of 济南; the first six still add up to 968, which is 1463 - 495.
TEST_F(StationSearch, TrainNumberColumnIsTheNumberBorneAtTheDeparture) {
    ASSERT_EQ(query("济南", "上海"), Outcome::Ran);
    EXPECT_EQ(column(0), std::vector<std::string>{" K2"});
    // A stop without its own kilometre record counts its km in category 0.
    EXPECT_EQ(rowOf(0).tariffKm, (std::array<int, 7>{1463 - 400, -60, -20, -10, -4, -1, -30}));
}

struct DurationCase {
    const char* from;
    const char* to;
    const char* duration;
};

class Durations : public StationSearch, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(Durations, MidnightCorrectionAndTwoDigitHours) {
    ASSERT_EQ(query(GetParam().from, GetParam().to), Outcome::Ran);
    // The pairs are chosen so that one train serves each of them once. 北京 to 天津 would not do, as
    // Y5 runs there too.
    ASSERT_EQ(s().table().rowCount(), 1);
    EXPECT_EQ(rowString(rowOf(0), RowField::Duration), GetParam().duration);
}

// 08:00 to 03:05 on the next day is 19:05. 南京 to 上海 starts at 00:03, already on day 1, so 03:02
// crosses no midnight. 天津 to 济南 counts from the departure at 09:35, not the arrival at 09:30. The
// 100 hours keep their last two digits, 00:00.
INSTANTIATE_TEST_SUITE_P(Segments, Durations,
                         ::testing::Values(DurationCase{"北京", "上海", "19:05"},
                                           // 南京 is reached at 23:58 and left at 00:03 on day 1: the day
                                           // number belongs to the departure, the arrival is on day 0.
                                           DurationCase{"北京", "南京", "15:58"}, DurationCase{"南京", "上海", "03:02"},
                                           DurationCase{"天津", "济南", "03:25"},
                                           DurationCase{"北京", "拉萨", "00:00"})); // 100 hours

// T2 ends at 北京 and is missing. Y5 appears once for each departure from there, 06:00 and 09:10,
// both times to its terminal.
TEST_F(StationSearch, DepartureOnlyListsEveryTrainToItsTerminalExceptThoseEndingThere) {
    s().presetFilter(Filter::RemoveDuplicates, false);
    ASSERT_EQ(query("北京", ""), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"K1 北京-上海", "Y5 北京-天津", "Y5 北京-天津", "Z99 北京-拉萨"}));
    EXPECT_EQ(column(4), (std::vector<std::string>{"08:00", "06:00", "09:10", "08:00"}));
}

TEST_F(StationSearch, ArrivalOnlyListsEveryTrainFromItsOriginExceptThoseStartingThere) {
    // Y5 does come back to 北京 at 09:00, but it also starts there, so T2 alone remains.
    ASSERT_EQ(query("", "北京"), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"T2 上海-北京"}));
    s().presetFilter(Filter::RemoveDuplicates, false);
    ASSERT_EQ(query("", "天津"), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"K1 北京-天津", "Y5 北京-天津", "Y5 北京-天津"}));
    EXPECT_EQ(column(6), (std::vector<std::string>{"09:30", "07:30", "10:30"}));
}

// Key and highlight follow the mode in force when the row is built, so setMode comes before each
// search. The first leg sorts by arrival (13:00), the second by departure (08:00) with highlight
// 1. The last query fills the same slot and must bring the highlight back to 0.
TEST_F(StationSearch, ModeSetsSortKeyAndHighlightAndAReusedSlotForgetsThem) {
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, g("济南"));
    s().setMode(query::QueryMode::TransferFirstLeg);
    s().searchStationToStation();
    EXPECT_EQ(rowString(s().rows().row(0), RowField::SortKey), "13:00");
    EXPECT_EQ(s().rows().row(0).highlight, 0);
    s().setMode(query::QueryMode::TransferSecondLeg);
    s().searchStationToStation();
    EXPECT_EQ(rowString(s().rows().row(0), RowField::SortKey), "08:00");
    EXPECT_EQ(s().rows().row(0).highlight, 1);
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    EXPECT_EQ(s().rows().row(0).highlight, 0);
}

// The four rows are K1, Y5 twice and Z99. In this mode the first shows its train, while the later
// ones leave number and route blank and carry their position, 2 to 4, in the class column. Sorting
// would break that numbering, so a header click is refused until an ordinary query enables it
// again.
TEST_F(StationSearch, AllFaresModeNumbersTheRowsAndDisablesSorting) {
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, {});
    s().setMode(query::QueryMode::AllFares);
    s().presetFilter(Filter::RemoveDuplicates, false);
    s().searchStationToStation();
    EXPECT_EQ(column(0), (std::vector<std::string>{" K1", "", "", ""}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"新空特快", "2", "3", "4"}));
    EXPECT_EQ(column(1)[1], "");
    EXPECT_FALSE(s().table().sortEnabled());
    EXPECT_FALSE(s().tableForView().clickHeader(4));
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    EXPECT_TRUE(s().table().sortEnabled());
}

TEST_F(StationSearch, StationLookupNormalisesTheTypedText) {
    s().setInputText(query::Input::Departure, g("北京"));
    ASSERT_TRUE(s().findDepartureStation());
    EXPECT_EQ(s().input(query::Input::Departure), g("北京"));
    // The range includes both ends, so first equal to last still means one stop.
    EXPECT_LE(s().departureStops().first, s().departureStops().last);

    s().setInputText(query::Input::Departure, g("广州"));
    EXPECT_FALSE(s().findDepartureStation());
    EXPECT_EQ(s().input(query::Input::Departure), g("广州") + "      "); // blank-padded to ten bytes

    s().setInputText(query::Input::Arrival, "test");
    EXPECT_TRUE(s().findArrivalStation()); // ASCII letters without case
    EXPECT_EQ(s().input(query::Input::Arrival), "test");

    s().setInputText(query::Input::Arrival, g("乌鲁木齐南站")); // cut to ten bytes: the five-character name
    EXPECT_TRUE(s().findArrivalStation());
    EXPECT_EQ(s().input(query::Input::Arrival), g("乌鲁木齐南"));
    // One message for four lookups: the three that succeed say nothing.
    EXPECT_EQ(messages(), std::vector<std::string>{"无此发站！"});
}

// The shown " K1" arrives in the input without its blank. The second half changes the mode while
// the same list stays up, so the mode alone decides whether a click copies.
TEST_F(StationSearch, ClickOnARowCopiesItsTrainNumberOnlyAfterAStationQuery) {
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    s().clickRow(0);
    EXPECT_EQ(s().input(query::Input::TrainNumber), "K1");
    // Emptied first, or the K1 of the first click would hide whether the second one copied.
    s().setInputText(query::Input::TrainNumber, {});
    s().setMode(query::QueryMode::TrainNumber);
    s().clickRow(0);
    EXPECT_EQ(s().input(query::Input::TrainNumber), "");
}

struct BadInput {
    // Becomes part of the test name, so it has to be unique and made of ASCII letters, digits or
    // underscores.
    const char* name;
    const char* from;
    const char* to;
    Outcome outcome;
    std::vector<std::string> messages;
    bool previousListKept;
};

class BadInputs : public StationSearch, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, SystemMessagesAndNothingElseChanges) {
    const BadInput& c = GetParam();
    // A good search comes first, so that there is a list to keep or to clear; its messages are
    // dropped before the bad one runs.
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    prompter.messages.clear();
    EXPECT_EQ(query(c.from, c.to), c.outcome);
    EXPECT_EQ(messages(), c.messages);
    if (c.previousListKept) {
        EXPECT_EQ(listed(), std::vector<std::string>{"K1 北京-济南"});
    } else {
        EXPECT_EQ(s().table().rowCount(), 0);
        // -1 stands for no rows after a search that gave up. A session that has not searched yet
        // reports 0.
        EXPECT_EQ(s().rows().lastRowIndex(), -1);
        // A search that stops early must not leave drawing switched off.
        EXPECT_TRUE(s().table().redrawEnabled());
    }
    // The count says what the list shows, whether or not the search ran.
    EXPECT_EQ(s().resultCount(), std::to_string(s().table().rowCount()));
}

// Two empty names are the one case that keeps the old list. One Chinese character is two bytes in
// GB2312 and "K1x" is three, and such short texts are Ignored without a message, whereas a longer
// unknown name is Refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    ::testing::Values(
        BadInput{"BothEmpty", "", "", Outcome::Refused, {"发站或到站信息为空，请输入要查询的发站或到站"}, true},
        BadInput{"DepartureNotFound", "广州", "上海", Outcome::Refused, {"无此发站！"}, false},
        BadInput{"ArrivalNotFound", "北京", "广州", Outcome::Refused, {"无此到站！"}, false},
        BadInput{"DepartureOnlyNotFound", "广州", "", Outcome::Refused, {"无此发站！"}, false},
        BadInput{"ArrivalOnlyNotFound", "", "广州", Outcome::Refused, {"无此到站！"}, false},
        // The arrival keeps its "　" when the rest equals the departure, and a failed
        // lookup of such a text is silent.
        BadInput{"ArrivalWithFullWidthBlankIsSilent", "北京", "北京　", Outcome::Refused, {}, false},
        // Too short to search: no query runs, and the previous trains do not stay listed
        // under the names now typed.
        BadInput{"OneCharacterDeparture", "京", "上海", Outcome::Ignored, {}, false},
        BadInput{"OneCharacterArrival", "北京", "海", Outcome::Ignored, {}, false},
        BadInput{"ThreeBytes", "K1x", "", Outcome::Ignored, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both names lose the blank here, the arrival because it differs from the departure. With the same
// station on both sides it stays, as in ArrivalWithFullWidthBlankIsSilent.
TEST_F(StationSearch, DepartureTextLosesATrailingFullWidthBlank) {
    ASSERT_EQ(query("北京　", "济南　"), Outcome::Ran);
    EXPECT_EQ(listed(), std::vector<std::string>{"K1 北京-济南"});
}

// setInput takes UTF-8 and can fail, while setInputText is given bytes already in GB2312. A
// refused text leaves the field as it was, and one bad character refuses the whole text, as with
// the K in front. Accepted text loses its blanks at both ends.
TEST_F(StationSearch, TextWithoutAGb2312FormIsRefusedWithAMessage) {
    s().setInputText(query::Input::Departure, g("北京"));
    EXPECT_FALSE(s().setInput(Input::Departure, "\xF0\x9F\x9A\x84")); // a train emoji
    EXPECT_FALSE(s().setInput(Input::TrainNumber, "K\xF0\xA0\x80\x80"));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"站名含有无法识别的字符，请重新输入", "车次含有无法识别的字符，请重新输入"}));
    EXPECT_EQ(s().input(query::Input::Departure), g("北京"));
    EXPECT_TRUE(s().setInput(Input::Arrival, "  济南 "));
    EXPECT_EQ(s().input(query::Input::Arrival), g("济南"));
}

TEST_F(StationSearch, ReverseSwapsTheStationsAndAnEmptyResultLeavesModeThree) {
    s().setInputText(query::Input::Departure, g("上海"));
    s().setInputText(query::Input::Arrival, g("北京"));
    ASSERT_EQ(s().runReverseQuery(), Outcome::Ran);
    EXPECT_EQ(s().input(query::Input::Departure), g("北京"));
    EXPECT_EQ(s().input(query::Input::Arrival), g("上海"));
    EXPECT_EQ(listed(), std::vector<std::string>{"K1 北京-上海"});
    EXPECT_EQ(s().mode(), query::QueryMode::StationToStation);

    // Both inputs are typed again because the reverse query above swapped them. From 济南 back to 北京
    // no train runs: the outcome is still Ran, but the mode stays at AllFares instead of returning
    // to StationToStation.
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, g("济南"));
    ASSERT_EQ(s().runReverseQuery(), Outcome::Ran);
    EXPECT_EQ(s().table().rowCount(), 0);
    EXPECT_EQ(s().mode(), query::QueryMode::AllFares);

    s().setInputText(query::Input::Departure, {});
    s().setInputText(query::Input::Arrival, {});
    EXPECT_EQ(s().runReverseQuery(), Outcome::Refused);
    EXPECT_EQ(messages(), std::vector<std::string>{"发站或到站信息为空，请输入要查询的发站或到站"});
}

// Trains leaving one station one after another: every row has the route, class, numbers
// and running days of its own train, none of the train before it.
class OneStationManyTrains : public SessionTest {
protected:
    void SetUp() override {
        NetworkBuilder b;
        // This local hides the helper g() for the rest of the function, so names are given as
        // UTF-8 literals.
        TrainSpec g;
        g.numbers = "G7";
        g.classCode = 'G';
        g.stops = {{"北京", "", "0700", 0, 0}, {"石家庄", "0900", "", 0, 281}};
        b.add(g);
        TrainSpec k;
        k.numbers = "K3/K4";
        k.classCode = '3';
        k.airConditioned = '0';
        k.cycleDays = 7;
        k.dayPattern = "21"; // Monday, Wednesday, Friday from a Monday
        // The cycle starts on the travel date itself, so the query falls on its first day.
        k.validFrom = "20260615";
        k.stops = {{"北京", "", "0800", 0, 0}, {"太原", "1500", "", 0, 509}};
        b.add(k);
        TrainSpec p;
        p.numbers = "4411";
        p.classCode = '4';
        p.cycleDays = 2;
        p.validFrom = "20260614"; // a Sunday: the Monday of the query is its day off
        p.stops = {{"北京", "", "0900", 0, 0}, {"大同", "1600", "", 0, 380}};
        b.add(p);
        load(b);
    }
};

// The three trains differ in class, route, numbers and running days, so a text carried over from
// the row before would show. 4411 is listed although it does not run that day; the day text and
// status 3 say so.
TEST_F(OneStationManyTrains, EachRowCarriesItsOwnTrainsRouteClassNumbersAndDays) {
    ASSERT_EQ(query("北京", ""), Outcome::Ran);
    EXPECT_EQ(column(1), (std::vector<std::string>{"北京-石家庄", "北京-太原", "北京-大同"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"高速动车", "普快", "新空普客"}));
    EXPECT_EQ(column(15), (std::vector<std::string>{"", "周一三五开行", "隔日开，今日停"}));
    EXPECT_EQ(column(17), (std::vector<std::string>{"G7", "K3/K4", "4411"}));
    EXPECT_EQ(rowOf(2).runStatus, 3);
}

// The session keeps each train's facts between searches: the running days still follow
// the travel date, and a reload into the same store (other trains at the same record
// indexes, fewer of them) reads them afresh.
TEST_F(OneStationManyTrains, FactsKeptBetweenSearchesFollowTheDateAndAReload) {
    const auto statuses = [this] {
        std::vector<int> out;
        for (int i = 0; i < s().table().rowCount(); ++i) out.push_back(rowOf(i).runStatus);
        return out;
    };
    ASSERT_EQ(query("北京", ""), Outcome::Ran);
    EXPECT_EQ(statuses(), (std::vector<int>{1, 1, 3}));
    s().changeTravelDate(std::chrono::year{2026} / 6 / 16); // a Tuesday, 4411's running day
    EXPECT_EQ(statuses(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(column(15), (std::vector<std::string>{"", "周一三五开行", "隔日开，今日开"}));

    NetworkBuilder b;
    TrainSpec d;
    d.numbers = "D5/D6";
    d.classCode = 'D';
    d.validFrom = "20260617"; // not yet valid on the travel date
    d.stops = {{"天津", "", "0630", 0, 0}, {"北京", "0800", "0810", 0, 137}, {"沈阳", "1400", "", 0, 700}};
    b.add(d);
    b.train("K3/K4", {{"北京", "", "0800", 0, 0}, {"太原", "1500", "", 0, 509}});
    b.load(db);
    ASSERT_EQ(query("北京", ""), Outcome::Ran);
    EXPECT_EQ(column(17), (std::vector<std::string>{"D5/D6", "K3/K4"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"天津-沈阳", "北京-太原"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"动车组", "新空特快"}));
    EXPECT_EQ(statuses(), (std::vector<int>{2, 1}));
}

TEST_F(StationSearch, DateChangeReRunsTheStationQuery) {
    ASSERT_EQ(query("北京", "济南"), Outcome::Ran);
    s().changeTravelDate(std::chrono::year{2028} / 1 / 5); // after every train's validity
    EXPECT_EQ(s().table().rowCount(), 0);
    // The row is still in its slot with status 0; the filter on the list hides it.
    EXPECT_EQ(s().rows().row(0).runStatus, 0);
    s().changeTravelDate(std::chrono::year{2026} / 6 / 16);
    EXPECT_EQ(s().table().rowCount(), 1);
    // After a transfer search nothing is run again.
    s().setMode(query::QueryMode::TransferSecondLeg);
    s().changeTravelDate(std::chrono::year{2028} / 1 / 5);
    EXPECT_EQ(s().table().rowCount(), 1);
    EXPECT_EQ(s().rows().row(0).runStatus, 1);
    // year_month_day can hold an impossible date without complaint, so the session has to check
    // it; the last accepted date remains.
    s().changeTravelDate(std::chrono::year{2026} / 2 / 30); // not a date: ignored
    EXPECT_EQ(s().date(), std::chrono::year{2028} / 1 / 5);
}

// Before the first search lastRowIndex is 0 although nothing is listed, so it must not be read as
// proof of a row. The count is empty until the first refresh and "0" after it.
TEST_F(StationSearch, FirstRefreshBeforeAnyQueryShowsNothing) {
    EXPECT_EQ(s().rows().lastRowIndex(), 0);
    EXPECT_EQ(s().resultCount(), "");
    s().setFilter(Filter::OriginOnly, true);
    EXPECT_EQ(s().table().rowCount(), 0);
    EXPECT_EQ(s().resultCount(), "0");
}

} // namespace
} // namespace mocheng::query::testing
