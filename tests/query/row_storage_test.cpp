// The storage the searches reuse from query to query (the row groups of the version
// pairing and the duplicate test, the list's items and its in-place sort), against plain
// references, and the searches that leave the listing to the refresh that follows them
// against the search listing every row itself.

#include "query/display_columns.h"
#include "query/query_texts.h"
#include "query/result_table.h"
#include "query/row_groups.h"
#include "search_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace mocheng::query::testing {
namespace {

TEST(RowGroupsStorage, GroupsRowsAsAMapOfVectorsAcrossClears) {
    std::mt19937_64 random(3);
    RowGroups groups;
    for (int round = 0; round < 6; ++round) {
        std::map<std::uint64_t, std::vector<int>> expected;
        // Few keys (long groups) or many (a table that grows); keys that differ only in
        // their high or their low bits.
        const std::uint64_t distinct = round % 2 ? 7 : 5000;
        const int rows = 200 + static_cast<int>(random() % 6000);
        for (int i = 0; i < rows; ++i) {
            const std::uint64_t k = random() % distinct;
            const std::uint64_t key = round % 3 == 0 ? k << 40 : k;
            groups.add(key, i);
            expected[key].push_back(i);
        }
        for (const auto& [key, rowsOfKey] : expected) {
            const auto found = groups.find(key);
            EXPECT_EQ(std::vector<int>(found.begin(), found.end()), rowsOfKey) << key;
        }
        EXPECT_TRUE(groups.find(~std::uint64_t{0}).empty());
        groups.clear();
        for (const auto& entry : expected) EXPECT_TRUE(groups.find(entry.first).empty());
    }
}

// Rows for a row-backed list: column 0 is made into the scratch, as a formatted text is;
// the others are views of the row's own texts.
struct RowsOfTexts final : RowTexts {
    std::vector<std::vector<std::string>> rows;
    std::string_view cellText(int row, int column, std::string& scratch) const override {
        const std::string& text = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        if (column != 0) return text;
        scratch.assign(text);
        return scratch;
    }
};

// A list of random texts sorted again and again against std::stable_sort of the same items,
// refilled between rounds with texts of other lengths in the reused slots; a row-backed
// twin of the list, fed the same rows, must answer exactly as the list of owned texts.
TEST(ResultTableStorage, InPlaceSortMatchesAStableSortAndTheDuplicateTestAScan) {
    std::mt19937 random(11);
    const char* const pieces[] = {"",           "0",          "7",
                                  "12",         "08:15",      "K1",
                                  "T7",         "G10",        "\xd2\xd2\xb3\xc7",
                                  "01/02/2027", "31/12/2026", "a much longer text than the others"};
    ResultTable table, twin;
    ASSERT_TRUE(table.declareColumns("a,10;b,10;c,0"));
    ASSERT_TRUE(twin.declareColumns("a,10;b,10;c,0"));
    RowsOfTexts rows;
    twin.bindRows(&rows);
    struct Item {
        std::vector<std::string> texts;
        int rowIndex;
        Colour colour;
    };
    for (int round = 0; round < 8; ++round) {
        table.deleteAllRows();
        twin.deleteAllRows();
        rows.rows.clear();
        std::vector<Item> items;
        const int count = 1 + static_cast<int>(random() % 300);
        for (int i = 0; i < count; ++i) {
            Item it{{pieces[random() % 12], pieces[random() % 12], pieces[random() % 12]},
                    i,
                    static_cast<Colour>(random() % 1000)};
            const std::string_view texts[] = {it.texts[0], it.texts[1], it.texts[2]};
            ASSERT_EQ(table.appendRow(texts, it.rowIndex), i);
            table.setCellColours(i, 2, it.colour, kDefaultColour);
            rows.rows.push_back(it.texts);
            ASSERT_EQ(twin.appendRowOf(it.rowIndex), i);
            twin.setCellColours(i, 2, it.colour, kDefaultColour);
            items.push_back(std::move(it));
        }
        for (int i = 0; i < count; ++i) EXPECT_EQ(twin.itemOfRow(i), i);
        EXPECT_EQ(twin.itemOfRow(count), -1);
        EXPECT_EQ(twin.itemOfRow(-1), -1);
        for (int sort = 0; sort < 4; ++sort) {
            const int column = static_cast<int>(random() % 3);
            const bool ascending = random() % 2 == 0;
            table.sortBy(column, ascending);
            twin.sortBy(column, ascending);
            const auto c = static_cast<std::size_t>(column);
            std::stable_sort(items.begin(), items.end(), [&](const Item& x, const Item& y) {
                const int r = ascending ? ResultTable::compareCells(x.texts[c], y.texts[c])
                                        : ResultTable::compareCells(y.texts[c], x.texts[c]);
                return r < 0;
            });
            // The typed comparison is no strict order on mixed columns, so only the
            // sorted column's texts are compared where the order may differ.
            bool allNumbers = true;
            for (const Item& it : items)
                allNumbers = allNumbers && std::all_of(it.texts[c].begin(), it.texts[c].end(),
                                                       [](char ch) { return ch >= '0' && ch <= '9'; });
            ASSERT_EQ(table.rowCount(), count);
            for (int i = 0; i < count; ++i) {
                const int row = table.rowIndexOf(i);
                ASSERT_GE(row, 0);
                // Texts and colours travel with their row link.
                const auto original =
                    std::find_if(items.begin(), items.end(), [&](const Item& it) { return it.rowIndex == row; });
                ASSERT_NE(original, items.end());
                for (int col = 0; col < 3; ++col) {
                    EXPECT_EQ(table.text(i, col), original->texts[static_cast<std::size_t>(col)]);
                    EXPECT_EQ(twin.text(i, col), original->texts[static_cast<std::size_t>(col)]);
                }
                EXPECT_EQ(table.textColour(i, 2), original->colour);
                EXPECT_EQ(twin.rowIndexOf(i), row);
                EXPECT_EQ(twin.itemOfRow(row), i);
                EXPECT_EQ(twin.textColour(i, 2), original->colour);
                if (allNumbers) {
                    EXPECT_EQ(row, items[static_cast<std::size_t>(i)].rowIndex) << "position " << i;
                }
            }
            for (const char* a : pieces)
                for (const char* b : pieces) {
                    const bool scan = std::any_of(items.begin(), items.end(),
                                                  [&](const Item& it) { return it.texts[0] == a && it.texts[1] == b; });
                    EXPECT_EQ(table.hasItemShowing(a, b), scan) << a << "|" << b;
                    EXPECT_EQ(twin.hasItemShowing(a, b), scan) << a << "|" << b;
                }
        }
    }
}

// Columns of one kind, where the typed comparison is a consistent order: the sort must
// give exactly the order of a stable sort by compareCells, in both directions, on random
// columns with many equal texts.
TEST(ResultTableStorage, OneKindColumnsSortAsAStableSortByTheRule) {
    const std::vector<std::vector<std::string>> pools{
        {"", "0", "7", "07", "12", "120", "99999999999999999999", "3"},
        {"01/02/2027", "31/12/2026", "01/01/2026", "15/06/2026", "14/06/2026", "01/02/2026"},
        {"08:15", "08:05", "23:59", "00:00", "K1", "T7", "G10", "\xd2\xd2\xb3\xc7", std::string("a\0", 2), "a", "ab",
         "abcdefgh", "-5", "12:3"},
        {"08:15", "a much longer text", "a much longer texts", "\xd2\xd2\xb3\xc7\xd2\xd2\xb3\xc7\xd2", "K1"},
        // Clock texts rank by their minutes of the day; "01:60" is no clock and sorts by bytes.
        {"08:15", "08:05", "23:59", "00:00", "12:30", "12:03", "99:59", "00:59", "01:00"},
        {"08:15", "08:05", "23:59", "00:00", "12:30", "01:60", "01:99", "02:00", "01:59"},
        // Equal prefixes, told apart by their lengths alone.
        {"a", std::string("a\0", 2), std::string("a\0\0", 3)},
    };
    std::mt19937 random(5);
    for (const auto& pool : pools) {
        for (int round = 0; round < 20; ++round) {
            ResultTable table;
            ASSERT_TRUE(table.declareColumns("a,10"));
            std::vector<std::pair<std::string, int>> items;
            const int count = 2 + static_cast<int>(random() % 400);
            for (int i = 0; i < count; ++i) {
                items.emplace_back(pool[random() % pool.size()], i);
                const std::string_view text = items.back().first;
                table.appendRow(std::span(&text, 1), i);
            }
            const bool ascending = round % 2 == 0;
            table.sortBy(0, ascending);
            std::stable_sort(items.begin(), items.end(), [&](const auto& x, const auto& y) {
                return (ascending ? ResultTable::compareCells(x.first, y.first)
                                  : ResultTable::compareCells(y.first, x.first)) < 0;
            });
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(table.rowIndexOf(i), items[static_cast<std::size_t>(i)].second)
                    << pool[0] << " position " << i << (ascending ? " ascending" : " descending");
        }
    }
}

// An item that keeps its texts shows them, and the duplicate test finds them, while its
// row changes; once it reads its row again both follow the row.
TEST(ResultTableStorage, KeptTextsStandInForTheRowUntilTheItemFollowsItAgain) {
    RowsOfTexts rows;
    rows.rows = {{"K1", "A-B", "x"}, {"K2", "A-C", "y"}, {"K3", "B-C", "z"}};
    ResultTable table;
    ASSERT_TRUE(table.declareColumns("a,10;b,10;c,0"));
    table.bindRows(&rows);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(table.appendRowOf(i), i);
    EXPECT_TRUE(table.hasItemShowing("K2", "A-C")); // indexes all three
    table.sortBy(0, false);
    ASSERT_EQ(table.itemOfRow(1), 1);
    EXPECT_FALSE(table.ownsTexts(1));
    table.keepTexts(1);
    EXPECT_TRUE(table.ownsTexts(1));
    rows.rows[1] = {"K2", "A-D", "w"};
    EXPECT_EQ(table.text(1, 1), "A-C");
    EXPECT_EQ(table.text(1, 2), "y");
    EXPECT_TRUE(table.hasItemShowing("K2", "A-C"));
    EXPECT_FALSE(table.hasItemShowing("K2", "A-D"));
    table.followRow(1);
    EXPECT_FALSE(table.ownsTexts(1));
    EXPECT_EQ(table.text(1, 1), "A-D");
    EXPECT_FALSE(table.hasItemShowing("K2", "A-C"));
    EXPECT_TRUE(table.hasItemShowing("K2", "A-D"));
    EXPECT_TRUE(table.hasItemShowing("K3", "B-C"));
}

// An item that keeps one text shows it, and the duplicate test finds it, while its row
// changes; its other texts follow the row. For each column kept: what the item shows after
// the row changed, after it kept all its texts as well (the kept one among them), and
// after it followed its row again.
TEST(ResultTableStorage, AKeptTextStandsInForItsColumnAlone) {
    for (int kept = 0; kept < 3; ++kept) {
        RowsOfTexts rows;
        rows.rows = {{"K1", "A-B", "x"}, {"K2", "A-C", "y"}};
        ResultTable table;
        ASSERT_TRUE(table.declareColumns("a,10;b,10;c,0"));
        table.bindRows(&rows);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(table.appendRowOf(i), i);
        EXPECT_TRUE(table.hasItemShowing("K2", "A-C")); // indexes both
        table.keepText(1, kept);
        table.keepText(1, kept); // a second time keeps the first text
        EXPECT_FALSE(table.ownsTexts(1));
        // The row's first text changes only where the item keeps it: the duplicate test
        // keys a row-backed item by its row's first text when it first asks.
        const std::vector<std::string> before = rows.rows[1];
        rows.rows[1] = {kept == 0 ? "K9" : "K2", "A-D", "w"};
        std::vector<std::string> shown = rows.rows[1];
        shown[static_cast<std::size_t>(kept)] = before[static_cast<std::size_t>(kept)];
        for (int c = 0; c < 3; ++c) EXPECT_EQ(table.text(1, c), shown[static_cast<std::size_t>(c)]) << kept << c;
        EXPECT_TRUE(table.hasItemShowing(shown[0], shown[1])) << kept;
        EXPECT_EQ(table.hasItemShowing(rows.rows[1][0], "A-D"), kept == 2) << kept;
        table.keepTexts(1);
        EXPECT_TRUE(table.ownsTexts(1));
        rows.rows[1] = {"K7", "A-E", "v"};
        for (int c = 0; c < 3; ++c) EXPECT_EQ(table.text(1, c), shown[static_cast<std::size_t>(c)]) << kept << c;
        table.followRow(1);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(table.text(1, c), rows.rows[1][static_cast<std::size_t>(c)]) << kept << c;
        EXPECT_TRUE(table.hasItemShowing("K7", "A-E")) << kept;
        EXPECT_FALSE(table.hasItemShowing(shown[0], shown[1])) << kept;
        // Two kept texts: the item keeps them all.
        table.keepText(1, kept);
        table.keepText(1, (kept + 1) % 3);
        EXPECT_TRUE(table.ownsTexts(1));
        rows.rows[1] = {"K5", "A-F", "u"};
        EXPECT_EQ(table.text(1, 0), "K7");
        EXPECT_EQ(table.text(1, 2), "v");
    }
}

TEST(ResultTableStorage, RowColoursCoverTheLeadingColumnsOnly) {
    ResultTable table;
    ASSERT_TRUE(table.declareColumns("a,10;b,10;c,0"));
    const std::string_view texts[] = {"x", "y", "z"};
    table.appendRow(texts);
    table.setRowColours(0, 2, rgb(0, 0, 255), kDefaultColour);
    EXPECT_EQ(table.textColour(0, 0), rgb(0, 0, 255));
    EXPECT_EQ(table.textColour(0, 1), rgb(0, 0, 255));
    EXPECT_EQ(table.textColour(0, 2), table.defaultTextColour());
    EXPECT_EQ(table.backColour(0, 1), table.defaultBackColour());
    table.setRowColours(0, 99, rgb(1, 2, 3), rgb(4, 5, 6)); // past the columns: all of them
    EXPECT_EQ(table.backColour(0, 2), rgb(4, 5, 6));
    table.setRowColours(1, 2, rgb(7, 7, 7), rgb(7, 7, 7)); // no such item: ignored
    table.setRowColours(0, -1, rgb(7, 7, 7), rgb(7, 7, 7));
    EXPECT_EQ(table.textColour(0, 0), rgb(1, 2, 3));
}

// Trains that pass twice, share numbers and routes (duplicates), and a second version from
// a timetable change, so that the filter changes rows as it lists them.
// With `laterVersionFirst` the second version's train comes first, so that its row (which
// starts later) is built before the row it remarks.
NetworkBuilder crowdedNetwork(bool laterVersionFirst = false) {
    NetworkBuilder b;
    b.train("K1", {{"甲城", "", "0700", 0, 0}, {"乙城", "0810", "0815", 0, 60}, {"丙城", "1000", "", 0, 200}});
    b.train("K1", {{"甲城", "", "0705", 0, 0}, {"乙城", "0812", "0817", 0, 60}, {"丙城", "1003", "", 0, 200}});
    b.train("K3", {{"乙城", "", "0805", 0, 0}, {"丙城", "0950", "", 0, 140}});
    b.train("K5", {{"丁城", "", "0600", 0, 0}, {"乙城", "0800", "", 0, 120}});
    b.train("T7", {{"甲城", "", "0900", 0, 0},
                   {"乙城", "0930", "0940", 0, 60},
                   {"甲城", "1100", "1110", 0, 120},
                   {"乙城", "1200", "", 0, 180}});
    TrainSpec before{
        "Z9", '2', '1', 1,  "1", "20260101", "20260614", {{"甲城", "", "1300", 0, 0}, {"乙城", "1400", "", 0, 90}},
        {},   {},  {},  {}, {}};
    TrainSpec after = before;
    after.validFrom = "20260615";
    after.validTo = "20271231";
    after.stops[0].depart = "1310";
    b.add(laterVersionFirst ? after : before);
    b.add(laterVersionFirst ? before : after);
    TrainSpec everyOther{
        "D11", '2', '1', 2,  "10", "20260101", "20271231", {{"甲城", "", "1500", 0, 0}, {"乙城", "1600", "", 0, 90}},
        {},    {},  {},  {}, {}};
    b.add(everyOther);
    return b;
}

struct ListState {
    std::vector<std::string> cells;
    std::vector<std::string> rows;
    std::string count;
};

ListState stateOf(const QuerySession& s) {
    ListState st;
    const ResultTable& t = s.table();
    for (int i = 0; i < t.rowCount(); ++i) {
        std::string cell = std::to_string(t.rowIndexOf(i));
        for (int c = 0; c < t.columnCount(); ++c)
            cell += "|" + std::string(t.text(i, c)) + "|" + std::to_string(t.textColour(i, c)) + "," +
                    std::to_string(t.backColour(i, c));
        st.cells.push_back(cell);
    }
    for (int i = 0; i <= s.rows().lastRowIndex(); ++i) {
        const ResultRow& r = s.rows().row(i);
        st.rows.push_back(rowString(r, RowField::TrainNumber) + "|" + rowString(r, RowField::Remark) + "|" +
                          std::to_string(r.runStatus) + "|" + rowString(r, RowField::DepartTime) + "|" +
                          rowString(r, RowField::ArriveTime) + "|" + rowString(r, RowField::Duration));
    }
    st.count = s.resultCount();
    return st;
}

struct DeferCase {
    const char* name;
    Filter filter;
    bool checked;
    int date; // day of June 2026
    bool laterVersionFirst = false;
};

class DeferredListing : public SearchTest, public ::testing::WithParamInterface<DeferCase> {
protected:
    std::unique_ptr<QuerySession> other;

    void SetUp() override {
        const DeferCase& c = GetParam();
        const std::chrono::year_month_day date{std::chrono::year{2026} / 6 / c.date};
        loadNetwork(crowdedNetwork(c.laterVersionFirst), {}, date);
        other = std::make_unique<QuerySession>(db, prompter, date);
        s().presetFilter(c.filter, c.checked);
        other->presetFilter(c.filter, c.checked);
    }
};

TEST_P(DeferredListing, StationQueryListsAsTheSearchFollowedByTheRefresh) {
    for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
             {"甲城", "乙城"}, {"甲城", ""}, {"", "乙城"}, {"乙城", "丙城"}}) {
        s().setInputText(query::Input::Departure, g(from));
        s().setInputText(query::Input::Arrival, g(to));
        other->setInputText(query::Input::Departure, g(from));
        other->setInputText(query::Input::Arrival, g(to));
        s().runStationQuery();
        other->setMode(query::QueryMode::StationToStation);
        other->searchStationToStation();
        other->refreshList();
        const ListState a = stateOf(s()), b = stateOf(*other);
        EXPECT_FALSE(a.cells.empty()) << from << "-" << to;
        EXPECT_EQ(a.cells, b.cells) << from << "-" << to;
        EXPECT_EQ(a.rows, b.rows) << from << "-" << to;
        EXPECT_EQ(a.count, b.count);
    }
}

TEST_P(DeferredListing, StationTimetableListsAsTheSearchFollowedByTheRefresh) {
    for (const char* station : {"乙城", "甲城", "丙城"}) {
        s().setInputText(query::Input::Station, g(station));
        other->setInputText(query::Input::Station, g(station));
        s().runStationTimetable();
        other->setMode(query::QueryMode::StationTimetable);
        other->searchStationTimetable();
        other->refreshList();
        const ListState a = stateOf(s()), b = stateOf(*other);
        EXPECT_FALSE(a.cells.empty()) << station;
        EXPECT_EQ(a.cells, b.cells) << station;
        EXPECT_EQ(a.rows, b.rows) << station;
        EXPECT_EQ(a.count, b.count);
        EXPECT_EQ(s().mode(), other->mode());
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, DeferredListing,
                         ::testing::Values(DeferCase{"Plain", Filter::RemoveDuplicates, true, 15},
                                           DeferCase{"KeepDuplicates", Filter::RemoveDuplicates, false, 15},
                                           DeferCase{"BeforeTheChange", Filter::RemoveDuplicates, true, 14},
                                           DeferCase{"LaterVersionFirst", Filter::RemoveDuplicates, true, 14, true},
                                           DeferCase{"LaterVersionFirstAllKept", Filter::RemoveDuplicates, false,
                                                     14, true},
                                           DeferCase{"RunningOnly", Filter::RunningOnly, true, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// The list shows a row as it was when listed. The timetable change remarks the earlier
// version's row ("….调图") when the later version's row is filtered; a search that lists
// as it builds has listed the earlier row by then, and its item keeps the remark it had
// until the next refresh.
class ListedSnapshot : public SearchTest {};

TEST_F(ListedSnapshot, AnItemKeepsItsTextsWhenALaterRowRemarksItsRow) {
    loadNetwork(crowdedNetwork(), {}, std::chrono::year_month_day{std::chrono::year{2026} / 6 / 14});
    const std::string changed = "2026.06.15" + u(queryTexts().timetableChange);
    auto remarkOf = [&](const char* number) { // the item's 备注 and its row's
        const ResultTable& t = s().table();
        for (int i = 0; i < t.rowCount(); ++i)
            if (u(t.text(i, 0)) == std::string(" ") + number)
                return std::pair{u(t.text(i, 15)), u(rowString(s().rows().row(t.rowIndexOf(i)), RowField::Remark))};
        return std::pair{std::string("not listed"), std::string()};
    };
    s().setInputText(query::Input::Departure, g("甲城"));
    s().setInputText(query::Input::Arrival, g("乙城"));
    s().setInputText(query::Input::TrainNumber, "Z9");
    ASSERT_EQ(s().runTrainWithStations(), Outcome::Ran);
    EXPECT_EQ(remarkOf("Z9"), (std::pair{std::string(), changed}));
    // The refresh lists the row as it now is.
    s().setFilter(Filter::Up, true);
    EXPECT_EQ(remarkOf("Z9"), (std::pair{changed, changed}));
    // A search whose refresh lists its rows shows the remark at once.
    ASSERT_EQ(s().runStationQuery(), Outcome::Ran);
    EXPECT_EQ(remarkOf("Z9"), (std::pair{changed, changed}));
}

// The row of the version that starts later, built first, finds no earlier row to remark
// while the search builds; the refresh, which looks at every row of the number, remarks the
// earlier version's row built after it and lists that with the remark.
TEST_F(ListedSnapshot, TheRefreshRemarksAnEarlierVersionBuiltAfterTheLaterOne) {
    loadNetwork(crowdedNetwork(true), {}, std::chrono::year_month_day{std::chrono::year{2026} / 6 / 14});
    const std::string changed = "2026.06.15" + u(queryTexts().timetableChange);
    s().setInputText(query::Input::Departure, g("甲城"));
    s().setInputText(query::Input::Arrival, g("乙城"));
    ASSERT_EQ(s().runStationQuery(), Outcome::Ran);
    std::vector<std::pair<std::string, std::string>> z9; // departure and remark of each Z9 item
    const ResultTable& t = s().table();
    for (int i = 0; i < t.rowCount(); ++i)
        if (u(t.text(i, 0)) == " Z9") z9.emplace_back(u(t.text(i, 4)), u(t.text(i, 15)));
    EXPECT_EQ(z9, (std::vector<std::pair<std::string, std::string>>{{"13:00", changed}}));
}

} // namespace
} // namespace mocheng::query::testing
