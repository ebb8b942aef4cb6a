/*
 * Runs queries against small in-memory networks and checks which result rows reach the list, in
 * what order and in what colours. A test loads a network, runs a query that fills the session's
 * rows, then changes filters, mode or input texts and compares the list with the rows it should
 * show. The rows and the list are separate state: a filter change rebuilds the list from the rows,
 * so unticking a box can bring a hidden train back. Most tests share one twelve-train network and
 * address its trains by list position, so the order in which they are added is part of the
 * expectations.
 */
#include "session_fixture.h"

namespace mocheng::query::testing {
namespace {

// Makes a two-stop train on which 北京 is the origin and 上海 the terminal, so OriginOnly and
// TerminalOnly both keep it unless the caller adds a stop before or after.
TrainSpec direct(const char* number, const char* depart, char classCode = '2') {
    TrainSpec t;
    t.numbers = number;
    t.classCode = classCode;
    t.stops = {{"北京", "", depart, 0, 0}, {"上海", "1800", "", 0, 1463}};
    return t;
}

// Trains from 北京 to 上海 with every kind of number the filters look at.
NetworkBuilder mixedTrains() {
    NetworkBuilder b;
    b.add(direct("G1", "0700", 'G')).add(direct("D2", "0730", 'D'));
    // Putting 天津 in front shifts 北京 to index 1, which then needs an arrival time of its own. C3
    // thus passes through 北京 instead of starting there, and is the one train OriginOnly hides.
    TrainSpec c3 = direct("C3", "0640", '8');
    c3.stops.insert(c3.stops.begin(), {"天津", "", "0600", 0, 0});
    c3.stops[1].arrive = "0630";
    b.add(c3);
    // K4 runs on to 杭州, so 上海 gets a departure time and stops being the terminal. It is the one
    // train TerminalOnly hides.
    TrainSpec k4 = direct("K4", "0800");
    k4.stops.back().depart = "1810";
    k4.stops.push_back({"杭州", "2000", "", 0, 1664});
    b.add(k4);
    TrainSpec t5 = direct("T5", "0900"); // every other day, not today
    t5.cycleDays = 2;
    t5.validFrom = "20260614";
    b.add(t5);
    b.add(direct("A6", "1000")).add(direct("L8", "1100")).add(direct("Z7A", "1200"));
    b.add(direct("1461", "0500", '4')).add(direct("K16", "1300")).add(direct("T16", "1400"));
    b.add(direct("116", "1500", '3'));
    return b;
}

// The numbers in the order mixedTrains adds them, which is also the unfiltered list order and not
// the order of departure. Tests rely on the positions: item 0 is G1, 1 is D2, 2 is C3 and 4 is T5.
// A train added to mixedTrains must be added here at the same place.
const std::vector<std::string> kAll{"G1", "D2", "C3", "K4", "T5", "A6", "L8", "Z7A", "1461", "K16", "T16", "116"};

// Returns kAll without the hidden numbers, keeping its order because the results are compared as
// sequences. The comparison goes by content, since each std::string is matched against a C string.
std::vector<std::string> except(std::initializer_list<const char*> hidden) {
    std::vector<std::string> out;
    for (const auto& n : kAll)
        if (std::find(hidden.begin(), hidden.end(), n) == hidden.end()) out.push_back(n);
    return out;
}

struct FilterCase {
    const char* name;
    // Applied in this order, then undone by setting each filter to the opposite value. A case must
    // therefore move each filter away from its initial state, or the undo step would not bring
    // back the full list.
    std::vector<std::pair<Filter, bool>> settings;
    std::vector<std::string> shown;
};

class Filters : public SessionTest, public ::testing::WithParamInterface<FilterCase> {
protected:
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        // The 车次 column shows a blank before the number, as in " G1", so the first character is
        // dropped. An empty cell would make substr throw.
        for (const std::string& n : column(0)) out.push_back(n.substr(1));
        return out;
    }
};

TEST_P(Filters, CheckboxRebuildsTheListFromTheSameRows) {
    load(mixedTrains());
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ASSERT_EQ(numbers(), kAll);
    // Taken before the filters change, to show that hiding trains leaves the stored rows alone
    // while resultCount follows the shorter list.
    const int rows = s().rows().count();
    for (const auto& [filter, checked] : GetParam().settings) s().setFilter(filter, checked);
    EXPECT_EQ(numbers(), GetParam().shown);
    EXPECT_EQ(s().rows().count(), rows);
    EXPECT_EQ(s().resultCount(), std::to_string(GetParam().shown.size()));
    for (const auto& [filter, checked] : GetParam().settings) s().setFilter(filter, !checked);
    EXPECT_EQ(numbers(), kAll);
}

// Ticked kinds add up: HighSpeed with MultipleUnit gives G1, D2 and C3, not an empty intersection.
// Direction comes from the last character of the number: 1461 ends in an odd 1 and stays when Up
// is off, while K16 ends in 6 and goes, and so does Z7A.
INSTANTIATE_TEST_SUITE_P(
    Checkboxes, Filters,
    ::testing::Values(FilterCase{"OriginOnly", {{Filter::OriginOnly, true}}, except({"C3"})},
                      FilterCase{"TerminalOnly", {{Filter::TerminalOnly, true}}, except({"K4"})},
                      FilterCase{"RunningOnly", {{Filter::RunningOnly, true}}, except({"T5"})},
                      FilterCase{"Ordinary", {{Filter::Ordinary, true}}, except({"G1", "D2", "C3"})},
                      FilterCase{"MultipleUnit", {{Filter::MultipleUnit, true}}, {"D2"}},
                      FilterCase{"HighSpeedTakesGAndC", {{Filter::HighSpeed, true}}, {"G1", "C3"}},
                      FilterCase{
                          "TwoKinds", {{Filter::HighSpeed, true}, {Filter::MultipleUnit, true}}, {"G1", "D2", "C3"}},
                      // Even last digits run up; a last letter counts as 0.
                      FilterCase{"NoUp", {{Filter::Up, false}}, {"G1", "C3", "T5", "1461"}},
                      FilterCase{"NoDown", {{Filter::Down, false}}, except({"G1", "C3", "T5", "1461"})},
                      FilterCase{"NoTemporary", {{Filter::Temporary, false}}, except({"A6", "L8"})},
                      FilterCase{"NoRegular", {{Filter::Regular, false}}, {"A6", "L8"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* typed;
    std::vector<std::string> shown;
};

class CombinedQuery : public SessionTest, public ::testing::WithParamInterface<NumberCase> {};

// Surrounding blanks and letter case in the typed number do not matter, but the digits must match
// as a whole: "16" finds K16 and T16 and not 116. "7" does not find Z7A. "116" lists nothing
// although a train 116 is loaded, whereas the four-digit "1461" finds its train.
TEST_P(CombinedQuery, KeepsTheTrainsOfTheTypedNumber) {
    load(mixedTrains());
    s().setInputText(query::Input::TrainNumber, GetParam().typed);
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, g("上海"));
    ASSERT_EQ(s().runTrainWithStations(), Outcome::Ran);
    EXPECT_EQ(s().mode(), query::QueryMode::TrainBetweenStations);
    std::vector<std::string> shown;
    for (const auto& n : column(0)) shown.push_back(n.substr(1));
    EXPECT_EQ(shown, GetParam().shown);
    // The list must accept redraws again after the query, even when no train matched.
    EXPECT_TRUE(s().table().redrawEnabled());
}

INSTANTIATE_TEST_SUITE_P(Numbers, CombinedQuery,
                         ::testing::Values(NumberCase{"16", {"K16", "T16"}}, NumberCase{"k16", {"K16"}},
                                           NumberCase{" t16 ", {"T16"}}, NumberCase{"1461", {"1461"}},
                                           NumberCase{"116", {}}, NumberCase{"7", {}}, NumberCase{"Z7A", {"Z7A"}}));

// The number is checked first: the first call also lacks an arrival, yet reports just the missing
// number. A departure of blanks counts as missing. Each refusal adds one message and leaves the
// mode as it was.
TEST_F(SessionTest, CombinedQueryRefusesMissingInputs) {
    load(mixedTrains());
    s().setInputText(query::Input::Departure, g("北京"));
    EXPECT_EQ(s().runTrainWithStations(), Outcome::Refused);
    s().setInputText(query::Input::TrainNumber, "K16");
    s().setInputText(query::Input::Departure, "  ");
    EXPECT_EQ(s().runTrainWithStations(), Outcome::Refused);
    EXPECT_EQ(messages(), (std::vector<std::string>{"车次信息为空，请输入要查询的车次",
                                                    "发站或到站信息为空，请输入要查询的发站或到站"}));
    EXPECT_EQ(s().mode(), query::QueryMode::StationToStation);
}

// The train is K1 (odd, down) at 北京 and K2 (even, up) at 上海. Switching Down off hides it and
// switching Up off does not, so the number at the boarding stop decides; going by the arrival stop
// would reverse both results.
TEST_F(SessionTest, KindAndDirectionUseTheNumberAtTheDepartureStop) {
    TrainSpec t;
    t.numbers = "K1/K2";
    t.stops = {{"北京", "", "0800", 0, 0, "K1"}, {"上海", "1800", "", 0, 1463, "K2"}};
    NetworkBuilder b;
    b.add(t);
    load(b);
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    s().setFilter(Filter::Down, false);
    EXPECT_EQ(s().table().rowCount(), 0);
    s().setFilter(Filter::Down, true);
    s().setFilter(Filter::Up, false);
    EXPECT_EQ(s().table().rowCount(), 1);
}

// 北京南's stop range also takes in 北京's stops, as the data may have it; G21 calls at
// both, so its two rows look alike in the list.
NetworkBuilder widenedStation() {
    NetworkBuilder b;
    b.add(direct("K4", "0800"));
    b.train("G21", {{"北京南", "", "0900", 0, 0}, {"北京", "0930", "0940", 0, 20}, {"上海", "1400", "", 0, 1318}});
    b.widenRange("北京南", "北京");
    return b;
}

// Without ExactNames, G21's row from 北京 is listed first and its row from 北京南 is dropped for
// showing the same number and route. With ExactNames, K4 and the 北京 row fail the name test and
// never enter the rebuilt list, so the 北京南 row finds nothing to duplicate.
TEST_F(SessionTest, ExactNamesKeepRowsOfTheTypedStationAndDuplicatesAreJudgedByTheList) {
    load(widenedStation());
    ASSERT_EQ(query("北京南", "上海"), Outcome::Ran);
    EXPECT_EQ(listed(), (std::vector<std::string>{"K4 北京-上海", "G21 北京-上海"}));
    s().setFilter(Filter::ExactNames, true);
    // The 北京 row is gone, so the 北京南 row is no duplicate any more.
    EXPECT_EQ(listed(), std::vector<std::string>{"G21 北京南-上海"});
}

// The duplicate test compares the row's 车次 and route, as fields, with the texts of the
// list's items: the same verdict as the texts compared for equality, whether an item reads
// its row or owns its texts. Item 0 is G1 北京-上海; item 1 (D2) may be made to own texts.
struct DuplicateCase {
    const char* name;
    const char* number; // the probe's, from a copy of item 0's row
    const char* origin;
    const char* terminal;
    bool cleared;              // the all-fares numbering emptied both texts
    // Null leaves item 1 reading its own row; a non-null text, even an empty one, makes it own its
    // texts. Both fields are set together, because the test looks at ownedNumber alone before
    // converting both.
    const char* ownedNumber;   // item 1's texts, when it owns them
    const char* ownedRoute;
    bool duplicate;
};

class Duplicates : public SessionTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(Duplicates, AreTheRowsWhoseTextsAnItemShows) {
    const DuplicateCase& c = GetParam();
    load(mixedTrains());
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    ASSERT_EQ(u(s().table().text(0, 0)), " G1");
    ASSERT_EQ(u(s().table().text(1, 0)), " D2");
    if (c.ownedNumber) {
        std::vector<std::string> texts;
        // Copies the texts of all columns, so that the item keeps its other cells when the first
        // two are replaced.
        for (int col = 0; col < s().table().columnCount(); ++col) texts.emplace_back(s().table().text(1, col));
        texts[0] = g(c.ownedNumber);
        texts[1] = g(c.ownedRoute);
        // The views point into the strings of texts, so they are made once the vector has stopped
        // growing and its first two entries are final.
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        s().tableForView().keepTexts(1, views);
    }
    const std::string number = g(c.number), origin = g(c.origin), terminal = g(c.terminal);
    ResultRow probe = rowOf(0);
    probe.shownNumber = number;
    probe.originStation = origin;
    probe.terminalStation = terminal;
    if (c.cleared) probe.listNumber = 2;
    // Asks the list for an item with exactly these two texts. filterRow below must reach the same
    // verdict from the row's fields.
    const bool byTexts = s().table().hasItemShowing(rowString(probe, RowField::TrainNumber),
                                                    rowString(probe, RowField::Route));
    EXPECT_EQ(byTexts, c.duplicate);
    ResultRow copy = probe;
    EXPECT_EQ(s().filterRow(copy), !c.duplicate);
    // With the duplicate filter off the same probe passes, which shows that no other filter caused
    // the rejection above.
    s().presetFilter(Filter::RemoveDuplicates, false);
    copy = probe;
    EXPECT_TRUE(s().filterRow(copy));
}

// The route cases check that fields are compared as if joined: "北京-南" with "上海" and "北京" with
// "南-上海" both read 北京-南-上海, so both match that owned text. The full-width blank after a terminal
// is ignored, but an ordinary blank after a number counts. An owned number needs its leading
// blank: " X9" matches probe X9 and "X9" does not. Once item 1 shows X9, its underlying D2 row no
// longer counts as listed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Duplicates,
    ::testing::Values(
        DuplicateCase{"SameNumberAndRoute", "G1", "北京", "上海", false, nullptr, nullptr, true},
        DuplicateCase{"NumberPrefixOfAListedOne", "G", "北京", "上海", false, nullptr, nullptr, false},
        DuplicateCase{"ListedNumberIsAPrefix", "G11", "北京", "上海", false, nullptr, nullptr, false},
        DuplicateCase{"NumberWithATrailingBlank", "G1 ", "北京", "上海", false, nullptr, nullptr, false},
        DuplicateCase{"RoutePrefixOfAListedOne", "G1", "北京", "上", false, nullptr, nullptr, false},
        DuplicateCase{"NoOrigin", "G1", "", "上海", false, nullptr, nullptr, false},
        DuplicateCase{"TerminalWithItsFullWidthBlank", "G1", "北京", "上海　", false, nullptr, nullptr, true},
        DuplicateCase{"OwnedRouteCutAtTheOrigin", "X9", "北京-南", "上海", false, " X9", "北京-南-上海", true},
        DuplicateCase{"OwnedRouteCutAtTheTerminal", "X9", "北京", "南-上海", false, " X9", "北京-南-上海", true},
        DuplicateCase{"OwnedRouteLonger", "X9", "北京", "南", false, " X9", "北京-南-上海", false},
        DuplicateCase{"OwnedTextsNotTheItemsRow", "D2", "北京", "上海", false, " X9", "北京-上海", false},
        DuplicateCase{"OwnedTextsMatch", "X9", "北京", "上海", false, " X9", "北京-上海", true},
        DuplicateCase{"OwnedNumberWithoutItsBlank", "X9", "北京", "上海", false, "X9", "北京-上海", false},
        DuplicateCase{"ClearedAndNoEmptyItem", "G1", "北京", "上海", true, nullptr, nullptr, false},
        DuplicateCase{"ClearedAndAnEmptyItem", "G1", "北京", "上海", true, "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// One row, G1 from 北京 to 上海, is judged while inputs and mode change around it. The departure 北京南
// rejects it in station-to-station mode but is ignored in the timetable mode, which has its own
// Station input. For a first transfer leg the departure must fit, while the arrival 杭州 does not
// reject a leg that ends at 上海.
TEST_F(SessionTest, ExactArrivalAcceptsTheTypedNameWithItsFullWidthBlank) {
    load(mixedTrains());
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    s().presetFilter(Filter::ExactNames, true);
    s().presetFilter(Filter::RemoveDuplicates, false); // the row is listed already
    ResultRow row = s().rows().row(0);
    s().setInputText(query::Input::Arrival, g("上海　"));
    EXPECT_TRUE(s().filterRow(row));
    s().setInputText(query::Input::Arrival, g("上海南"));
    EXPECT_FALSE(s().filterRow(row));
    s().setInputText(query::Input::Arrival, {});
    s().setInputText(query::Input::Departure, g("北京南"));
    EXPECT_FALSE(s().filterRow(row));
    s().setMode(query::QueryMode::TimetableDepartures);
    s().setInputText(query::Input::Station, g("上海"));
    EXPECT_TRUE(s().filterRow(row));
    s().setMode(query::QueryMode::TransferFirstLeg);
    s().setInputText(query::Input::Departure, g("北京"));
    s().setInputText(query::Input::Arrival, g("杭州"));
    EXPECT_TRUE(s().filterRow(row));
}

// The typed pair 上海 to 北京 has no train, but its reverse has T5. RunningOnly would hide T5 because
// it does not run today, and Down being off would hide it for its odd number; its appearance shows
// that this mode skips the checkbox filters.
TEST_F(SessionTest, ReverseWithNothingListedShowsTheRowsWithoutCheckboxFilters) {
    NetworkBuilder b;
    TrainSpec t5 = direct("T5", "0900");
    t5.cycleDays = 2;
    t5.validFrom = "20260614";
    b.add(t5);
    b.addStation("天津");
    load(b);
    s().presetFilter(Filter::RunningOnly, true);
    s().presetFilter(Filter::Ordinary, true);
    s().presetFilter(Filter::Down, false);
    s().setInputText(query::Input::Departure, g("上海"));
    s().setInputText(query::Input::Arrival, g("北京"));
    ASSERT_EQ(s().runReverseQuery(), Outcome::Ran);
    EXPECT_EQ(s().mode(), query::QueryMode::AllFares);
    EXPECT_EQ(listed(), std::vector<std::string>{"T5 北京-上海"});
    // The station texts still apply in this mode.
    s().setInputText(query::Input::Departure, g("天津"));
    s().refreshList();
    EXPECT_EQ(s().table().rowCount(), 0);
}

// Highlight wins over origin: blue if highlighted, else red if the train starts at the boarding
// station, else black. The background depends on status alone, white for 1 and light grey for the
// 2, 3 and 4 tried here.
TEST(RowColours, TableOfStatusHighlightAndOrigin) {
    struct Case {
        int status, highlight;
        bool originates;
        Colour text, back;
    } cases[] = {{1, 1, true, kBlue, kWhite},      {1, 0, false, kBlack, kWhite},     {1, 0, true, kRed, kWhite},
                 {3, 1, false, kBlue, kLightGrey}, {4, 0, false, kBlack, kLightGrey}, {2, 0, true, kRed, kLightGrey}};
    for (const Case& c : cases) {
        ResultRow r;
        r.runStatus = c.status;
        r.highlight = c.highlight;
        r.fromStation = "A";
        r.originStation = c.originates ? "A" : "B";
        EXPECT_EQ(rowColours(r).text, c.text) << c.status << c.highlight << c.originates;
        EXPECT_EQ(rowColours(r).back, c.back) << c.status << c.highlight << c.originates;
    }
    // The cases above compare constants with each other's names, so the values are pinned here.
    // Blue is in the third byte and red in the lowest, the layout of a Win32 COLORREF; in RGB
    // order the two would be swapped.
    EXPECT_EQ(kBlue, 0x00FF0000);
    EXPECT_EQ(kRed, 0x000000FF);
    EXPECT_EQ(kLightGrey, 0x00D3D3D3);
}

TEST_F(SessionTest, RefreshColoursTheSixteenVisibleColumns) {
    load(mixedTrains());
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    const ResultTable& t = s().table();
    // G1 starts here and runs: red on white. C3 comes from 天津: black. T5 does not run today.
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(t.textColour(0, c), kRed);
        EXPECT_EQ(t.backColour(0, c), kWhite);
        EXPECT_EQ(t.textColour(2, c), kBlack);
        EXPECT_EQ(t.backColour(4, c), kLightGrey);
    }
    EXPECT_EQ(u(t.text(4, 15)), "隔日开，今日停");
    // Columns 16 and 17 lie outside the coloured range and keep the table's defaults, even in rows
    // coloured elsewhere. Column 16 carries the sort key.
    for (int c : {16, 17}) {
        EXPECT_EQ(t.textColour(0, c), t.defaultTextColour());
        EXPECT_EQ(t.backColour(4, c), t.defaultBackColour());
    }
}

// Keys are zero-padded HH:MM, so text order is time order. In the two sorting modes 1461 at 05:00
// moves to the top; back in station-to-station mode a refresh follows the stored row order again
// and G1 at 07:00 leads.
TEST_F(SessionTest, TransferAndTimetableModesSortTheRefreshBySortKey) {
    load(mixedTrains());
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    for (QueryMode mode : {QueryMode::TransferSecondLeg, QueryMode::TimetableArrivals}) {
        s().setMode(mode);
        s().refreshList();
        const std::vector<std::string> keys = column(16);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << modeNumber(mode);
        EXPECT_EQ(keys.front(), "05:00");
        EXPECT_EQ(s().table().sortColumn(), 16);
    }
    s().setMode(query::QueryMode::StationToStation);
    s().refreshList();
    EXPECT_EQ(column(16).front(), "07:00");
}

TEST_F(SessionTest, RefreshOfAnEmptyResultLeavesTheListAlone) {
    load(mixedTrains());
    ASSERT_EQ(query("北京", "上海"), Outcome::Ran);
    // Empties the rows behind the list without touching the list. OriginOnly would normally hide
    // C3 and leave eleven items, so twelve still listed means the refresh stopped before clearing
    // or filtering anything.
    s().rowsForTesting().reset();
    s().setFilter(Filter::OriginOnly, true);
    EXPECT_EQ(s().table().rowCount(), static_cast<int>(kAll.size()));
}

} // namespace
} // namespace mocheng::query::testing
