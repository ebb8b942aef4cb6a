/*
 * Checks the result list and the result set behind it: columns come from a spec string, rows of
 * texts are appended with a link back to a result row, then sorted, coloured or deleted and read
 * back cell by cell. Columns must be declared first, since a row is taken only when it has one
 * text per column. The sort tests rest on precomputed keys comparing exactly as the cells do, the
 * colour tests on a cell keeping its colour when the defaults change. Random tests use fixed
 * seeds, so a failure repeats.
 */
#include "network_builder.h"
#include "query/query_texts.h"
#include "query/result_set.h"
#include "query/result_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace mocheng::query {
namespace {

using testing::g;
using testing::u;

// Each row is linked to its own position in `rows`, so after a sort rowIndexOf tells where an item
// came from. Callers may pass `rows` as a temporary, and the views point into it, so the tests
// need the table to hold the characters itself.
ResultTable tableWith(std::string_view spec, const std::vector<std::vector<std::string>>& rows) {
    ResultTable t;
    t.declareColumns(spec);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string_view> texts(rows[i].begin(), rows[i].end());
        t.appendRow(texts, static_cast<int>(i));
    }
    return t;
}

// Reads in the list's present order, top to bottom, which makes it the probe for the result of a
// sort.
std::vector<std::string> columnOf(const ResultTable& t, int c) {
    std::vector<std::string> out;
    for (int i = 0; i < t.rowCount(); ++i) out.emplace_back(t.text(i, c));
    return out;
}

// A width of 0 still declares a column that takes an index, so "c,0" is column 1 and "last" is
// column 2. The last piece ends with the string instead of a semicolon and must count all the
// same.
TEST(ResultTableColumns, SpecKeepsBlanksAndHiddenWidthsAndAllowsNoFinalSemicolon) {
    ResultTable t;
    EXPECT_TRUE(t.declareColumns("a b,10;c,0;last,25"));
    ASSERT_EQ(t.columnCount(), 3);
    EXPECT_EQ(t.columns()[0].name, "a b");
    EXPECT_EQ(t.columns()[1].width, 0);
    EXPECT_EQ(t.columns()[2].name, "last");
    EXPECT_EQ(t.columns()[2].width, 25);
}

// Positions matter as much as names, because other code addresses these columns by number: the
// pricing tests read the fares at 9 to 14. The two columns of width 0 stand last, at 16 and 17.
TEST(ResultTableColumns, QueryPageSpecDeclaresEighteenColumnsWithTwoHidden) {
    ResultTable t;
    ASSERT_TRUE(t.declareColumns(queryTexts().queryColumns));
    ASSERT_EQ(t.columnCount(), 18);
    EXPECT_EQ(u(t.columns()[0].name), "车  次");
    EXPECT_EQ(t.columns()[0].width, 46);
    EXPECT_EQ(u(t.columns()[13].name), "硬卧上/中/下");
    EXPECT_EQ(u(t.columns()[16].name), "排序");
    EXPECT_EQ(t.columns()[16].width, 0);
    EXPECT_EQ(u(t.columns()[17].name), "全车次");
    EXPECT_EQ(t.columns()[17].width, 0);
}

TEST(ResultTableColumns, PieceWithoutCommaStopsTheSpec) {
    ResultTable t;
    // A false result does not mean an untouched table: "a" was declared before the piece without a
    // comma was reached, and it stays.
    EXPECT_FALSE(t.declareColumns("a,1;broken"));
    EXPECT_EQ(t.columnCount(), 1);
}

TEST(ResultTableRows, AppendRefusesTheWrongNumberOfTexts) {
    ResultTable t;
    t.declareColumns("a,1;b,1");
    const std::vector<std::string_view> one{"x"};
    // One text for two columns is refused as a whole: -1 instead of an item index, and no partly
    // filled row.
    EXPECT_EQ(t.appendRow(one), -1);
    EXPECT_EQ(t.rowCount(), 0);
}

// `expected` is compared for equality, not by sign, so compareCells must return exactly -1, 0 or
// 1. `name` becomes part of the test's name, so it must be unique and made of letters and digits.
struct CompareCase {
    const char* name;
    std::string a, b;
    int expected;
};

class CompareCells : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareCells, FirstTextDecidesTheKindOfComparison) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(ResultTable::compareCells(c.a, c.b), c.expected);
}

// Several pairs are chosen so that the wrong kind of comparison gives another result. As text
// "120" would sort before "95", and "31/12/2025" after "01/01/2026". The first text choosing the
// kind makes the relation lopsided: "120" against "95.5" compares 120 with 95 and gives 1, while
// "95.5" against "120" compares '9' with '1' and gives 1 as well. The last case needs bytes
// compared as unsigned, or a high byte would fall below "9".
INSTANTIATE_TEST_SUITE_P(Kinds, CompareCells,
                         ::testing::Values(CompareCase{"IntegersNotText", "120", "95", 1},
                                           CompareCase{"IntegerAgainstDecimalReadsItsIntegerPart", "120", "95.5", 1},
                                           CompareCase{"IntegerEqualToDecimalsIntegerPart", "95", "95.5", 0},
                                           CompareCase{"DecimalFirstComparesAsText", "95.5", "120", 1},
                                           CompareCase{"EmptyCountsAsZero", "", "5", -1},
                                           CompareCase{"DateByYearFirst", "31/12/2025", "01/01/2026", -1},
                                           CompareCase{"DateByMonthThenDay", "01/02/2026", "31/01/2026", 1},
                                           CompareCase{"EqualDates", "05/06/2026", "05/06/2026", 0},
                                           CompareCase{"TimesAsText", "10:05", "09:59", 1},
                                           CompareCase{"StationsInPinyinOrder", g("北京"), g("上海"), -1},
                                           CompareCase{"PinyinAcrossInitials", g("郑州"), g("安阳"), 1},
                                           CompareCase{"HighBytesAboveAscii", g("－"), "9", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sort's keys against the rule they stand for, on every pair of a pool of texts of
// each kind and of the shapes between kinds.
TEST(ResultTableSort, KeysCompareAsTheCellsOnEveryPair) {
    // The near misses matter most: "007" and "7" are different texts of one number, the long digit
    // string exceeds 64 bits, and "-1/-2/-999" and "ab/cd/efgh" have a date's length and slashes
    // without being dates. The "abcdefgh" group shares its first eight bytes, so a key that kept
    // only those would call them equal. The texts with a zero byte are built with a length,
    // because a plain literal would end there.
    const std::vector<std::string> pool{"",
                                        "0",
                                        "007",
                                        "7",
                                        "95",
                                        "120",
                                        "99999999999999999999999",
                                        "95.5",
                                        "-3",
                                        " 12",
                                        "+4",
                                        "31/12/2025",
                                        "01/01/2026",
                                        "01/02/2026",
                                        "31/01/2026",
                                        "05/06/2026",
                                        "5/6/2026",
                                        "05/06/2026x",
                                        "-1/-2/-999",
                                        "ab/cd/efgh",
                                        "12/34/5678",
                                        "10:05",
                                        "09:59",
                                        "12:30",
                                        "K1",
                                        "T7",
                                        "abc",
                                        "abcdefgh",
                                        "abcdefghi",
                                        "abcdefgh\x01",
                                        std::string("ab\0", 3),
                                        std::string("ab\0c", 4),
                                        "ab",
                                        g("北京"),
                                        g("上海"),
                                        g("郑州"),
                                        g("安阳"),
                                        g("－"),
                                        g("北京西") + g("南站"),
                                        g("北京西") + g("东站")};
    // Both orders of a pair are tried, and each text against itself, since swapping the two texts
    // may change the kind of comparison and not just the sign.
    for (const std::string& a : pool)
        for (const std::string& b : pool)
            EXPECT_EQ(ResultTable::compareKeys(ResultTable::sortKeyOf(a), ResultTable::sortKeyOf(b)),
                      ResultTable::compareCells(a, b))
                << "[" << a << "] [" << b << "]";
}

// Columns mixing kinds whose pairs compare alike whichever comes first: a number against
// a text reads the text's number, a date the text's date parts, so the sort must have them
// for every item of such a column.
TEST(ResultTableSort, MixedKindsThatAgreeSortInTheirOrder) {
    // In the first list "1" against "2x" reads 2 and compares numbers, while "2x" against "1"
    // compares text; both put "1" first. The second list does the same with dates followed by a
    // letter.
    const std::vector<std::vector<std::string>> orders{
        {"1", "2x", "3", "4y"},
        {"01/06/2026", "05/06/2026x", "10/06/2026", "20/06/2026y"},
        {"", "1/2", "2", "3 ", "7"},
    };
    for (const auto& order : orders) {
        // Checks the data before the sort: when every pair is strictly ordered from both sides,
        // exactly one sorted order exists, and a failure further down points to the sort.
        for (std::size_t i = 0; i < order.size(); ++i)
            for (std::size_t j = i + 1; j < order.size(); ++j)
                ASSERT_TRUE(ResultTable::compareCells(order[i], order[j]) < 0 &&
                            ResultTable::compareCells(order[j], order[i]) > 0)
                    << "the case itself: " << order[i] << " " << order[j];
        for (bool ascending : {true, false}) {
            std::vector<std::vector<std::string>> rows;
            // Shuffles without a random source: four items are taken as 1, 0, 3, 2 and five as 1,
            // 4, 2, 0, 3. A step of 3 visits each item once only if the list's length is no
            // multiple of 3, which a new list must respect.
            for (std::size_t i = 0; i < order.size(); ++i) rows.push_back({order[(i * 3 + 1) % order.size()]});
            ResultTable t = tableWith("c,1", rows);
            t.sortBy(0, ascending);
            std::vector<std::string> want = order;
            // Reversing is enough because no two items of a list are equal; ties would have to
            // keep their appended order.
            if (!ascending) std::reverse(want.begin(), want.end());
            EXPECT_EQ(columnOf(t, 0), want) << order[0] << (ascending ? " ascending" : " descending");
        }
    }
}

TEST(ResultTableSort, HeaderClicksToggleOnTheSameColumnAndStartAscendingOnAnother) {
    // The first column tells numbers from text: as text, "10" would come before "2" and "3".
    ResultTable t = tableWith("n,1;s,1", {{"3", "b"}, {"10", "a"}, {"2", "c"}});
    ASSERT_TRUE(t.clickHeader(0));
    EXPECT_EQ(columnOf(t, 0), (std::vector<std::string>{"2", "3", "10"}));
    ASSERT_TRUE(t.clickHeader(0));
    EXPECT_EQ(columnOf(t, 0), (std::vector<std::string>{"10", "3", "2"}));
    EXPECT_FALSE(t.sortAscending());
    // The table is descending at this point, so an ascending result shows that a change of column
    // resets the direction and does not toggle it.
    ASSERT_TRUE(t.clickHeader(1));
    EXPECT_EQ(columnOf(t, 1), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(t.sortAscending());
    EXPECT_EQ(t.sortColumn(), 1);
}

TEST(ResultTableSort, DisabledSortingIgnoresHeaderClicks) {
    // The rows start unsorted, so a click that sorted despite the setting would show. A sort
    // column of -1 means that no sort has taken place.
    ResultTable t = tableWith("n,1", {{"3"}, {"1"}, {"2"}});
    t.setSortEnabled(false);
    EXPECT_FALSE(t.clickHeader(0));
    EXPECT_EQ(columnOf(t, 0), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_EQ(t.sortColumn(), -1);
}

TEST(ResultTableSort, ColoursAndRowLinksTravelWithTheirItemAndEqualItemsKeepTheirOrder) {
    // The two "b" rows tie on the sort key, and only the second column tells them apart. Sorting
    // moves "a" to the top, so the coloured cell of item 0 must be found at item 1, and the cell
    // now at the top must show the default.
    ResultTable t = tableWith("k,1;v,1", {{"b", "first"}, {"a", "x"}, {"b", "second"}});
    t.setCellColours(0, 1, rgb(255, 0, 0), rgb(211, 211, 211));
    t.sortBy(0, true);
    EXPECT_EQ(columnOf(t, 1), (std::vector<std::string>{"x", "first", "second"}));
    EXPECT_EQ(t.rowIndexOf(1), 0);
    EXPECT_EQ(t.textColour(1, 1), rgb(255, 0, 0));
    EXPECT_EQ(t.backColour(1, 1), rgb(211, 211, 211));
    EXPECT_EQ(t.textColour(0, 1), t.defaultTextColour());
}

TEST(ResultTableSort, MixedColumnsStayAPermutation) {
    // The typed comparison is no consistent order when a column mixes kinds; the sort
    // must still only rearrange the items.
    std::mt19937 random(7);
    const std::vector<std::string> pool{"", "12", "7", "95.5", "01/02/2026", "12:30", g("北京"), "abc", "－", "003"};
    // With 500 rows drawn from ten texts there are many ties and many mixed pairs. The descending
    // pass starts from what the ascending one left.
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 500; ++i) rows.push_back({pool[random() % pool.size()]});
    ResultTable t = tableWith("c,1", rows);
    for (bool ascending : {true, false}) {
        t.sortBy(0, ascending);
        std::vector<std::string> got = columnOf(t, 0), want;
        for (const auto& r : rows) want.push_back(r[0]);
        // Both sides are put into plain string order, so the check ignores the sequence and sees
        // only whether an item was lost, doubled or altered.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST(ResultTableColours, MinusOneRestoresTheDefaultAndOutsideCellsAreIgnored) {
    ResultTable t = tableWith("a,1;b,1", {{"x", "y"}});
    // The row already exists, so its cells keep the colours they were appended with. Only the cell
    // reset with kDefaultColour below takes up the new defaults.
    t.setDefaultColours(rgb(1, 2, 3), rgb(4, 5, 6));
    t.setCellColours(0, 0, rgb(0, 0, 255), rgb(255, 255, 255));
    t.setCellColours(0, 0, kDefaultColour, kDefaultColour);
    EXPECT_EQ(t.textColour(0, 0), rgb(1, 2, 3));
    EXPECT_EQ(t.backColour(0, 0), rgb(4, 5, 6));
    // One item past the end, one column past the end and a negative item, each of which must leave
    // the table as it was.
    t.setCellColours(1, 0, 7, 7);
    t.setCellColours(0, 2, 7, 7);
    t.setCellColours(-1, 0, 7, 7);
    EXPECT_EQ(t.textColour(0, 1), rgb(0, 0, 0)); // appended under the old defaults
}

// Leading columns coloured as a row, single cells, new defaults, a column declared later
// and slots used again, in seeded random order, against a colour kept per cell.
TEST(ResultTableColours, EveryCellShowsTheLastColourGivenToIt) {
    std::mt19937 rnd(7);
    for (int round = 0; round < 30; ++round) {
        ResultTable t;
        ASSERT_TRUE(t.declareColumns("a,1;b,1;c,1;d,0"));
        // The model the table is checked against. It records finished colours, so a later change
        // of defaults must not reach cells that exist.
        std::vector<std::vector<std::pair<Colour, Colour>>> cells; // [item][column]
        const std::vector<std::string_view> four{"w", "x", "y", "z"}, five{"w", "x", "y", "z", "v"};
        for (int op = 0; op < 60; ++op) {
            const int columns = t.columnCount();
            // Text colours lie in 0 to 3 and back colours in 16 to 19, so a mix-up of the two
            // given colours cannot pass unnoticed.
            const Colour text = static_cast<Colour>(rnd() % 4), back = static_cast<Colour>(16 + rnd() % 4);
            // With no items this is -1, which avoids a remainder by zero; the cases that colour an
            // item then do nothing.
            const int item = cells.empty() ? -1 : static_cast<int>(rnd() % cells.size());
            switch (rnd() % 8) {
            case 0:
            case 1:
                t.appendRow(columns == 4 ? std::span(four) : std::span(five));
                // A new item takes the defaults in force now, even when its slot held a coloured
                // row before deleteAllRows.
                cells.emplace_back(static_cast<std::size_t>(columns),
                                   std::pair{t.defaultTextColour(), t.defaultBackColour()});
                break;
            case 2:
            case 3: {
                if (item < 0) break;
                // Runs from 0 to 5, so it covers colouring nothing and, with four columns, asking
                // for one more than there are. The model stops at the last column and the table
                // must too.
                const int n = static_cast<int>(rnd() % 6);
                t.setRowColours(item, n, text, back);
                for (int c = 0; c < std::min(n, columns); ++c) cells[item][static_cast<std::size_t>(c)] = {text, back};
                break;
            }
            case 4: {
                if (item < 0) break;
                const int c = static_cast<int>(rnd() % static_cast<unsigned>(columns));
                t.setCellColours(item, c, text, back);
                cells[item][static_cast<std::size_t>(c)] = {text, back};
                break;
            }
            // The model is left alone on purpose: new defaults count only for cells made
            // afterwards.
            case 5: t.setDefaultColours(text, back); break;
            case 6:
                // Can happen once in a round, as the count is 5 from then on. The declaration adds
                // to the columns already there, and items already in the list gain a cell in the
                // present defaults.
                if (columns == 4 && rnd() % 4 == 0) {
                    ASSERT_TRUE(t.declareColumns("e,1"));
                    for (auto& item : cells) item.emplace_back(t.defaultTextColour(), t.defaultBackColour());
                }
                break;
            case 7:
                if (rnd() % 6 == 0) {
                    // Columns and defaults outlive the rows, so a fifth column stays for the rest
                    // of the round.
                    t.deleteAllRows();
                    cells.clear();
                }
                break;
            }
            // All cells are compared after each step, so the step named in a failure is the one
            // that caused it. Nothing sorts here, so item numbers match the model's.
            ASSERT_EQ(t.rowCount(), static_cast<int>(cells.size()));
            for (std::size_t i = 0; i < cells.size(); ++i)
                for (std::size_t c = 0; c < cells[i].size(); ++c) {
                    ASSERT_EQ(t.textColour(static_cast<int>(i), static_cast<int>(c)), cells[i][c].first)
                        << "round " << round << ", op " << op << ", item " << i << ", column " << c;
                    ASSERT_EQ(t.backColour(static_cast<int>(i), static_cast<int>(c)), cells[i][c].second)
                        << "round " << round << ", op " << op << ", item " << i << ", column " << c;
                }
        }
    }
}

TEST(ResultTableRows, DeleteAllRowsEmptiesAndSlotsAreReusedCleanly) {
    // The first text is longer than the "new" that takes its place later, so leftover characters
    // would show.
    ResultTable t = tableWith("a,1;b,1", {{"long text one", "x"}, {"two", "y"}});
    t.setCellColours(0, 0, 5, 5);
    t.deleteAllRows();
    EXPECT_EQ(t.rowCount(), 0);
    EXPECT_FALSE(t.hasItemShowing("two", "y"));
    const std::vector<std::string_view> texts{"new", "z"};
    EXPECT_EQ(t.appendRow(texts, 9), 0);
    EXPECT_EQ(t.text(0, 0), "new");
    EXPECT_EQ(t.textColour(0, 0), t.defaultTextColour());
    EXPECT_EQ(t.rowIndexOf(0), 9);
    EXPECT_TRUE(t.hasItemShowing("new", "z"));
    // Both texts must belong to the same item, and "y" went with the deleted rows.
    EXPECT_FALSE(t.hasItemShowing("new", "y"));
}

TEST(ResultSetSlots, QueriesBeyondThreeThousandRowsGrowOneSlotAtATime) {
    ResultSet set;
    EXPECT_EQ(set.rowCapacity(), 3000);
    EXPECT_EQ(set.lastRowIndex(), -1);
    // The first 3000 calls use the slots that exist from the start; the last one adds a single
    // slot, at index 3000.
    for (int i = 0; i < 3001; ++i) set.nextRow();
    EXPECT_EQ(set.rowCapacity(), 3001);
    EXPECT_EQ(set.count(), 3001);
    set.row(3000).shownNumber = "kept";
    // Only the count goes back. Capacity and contents stay, so whoever takes a slot with nextRow
    // has to overwrite every field of it.
    set.reset();
    EXPECT_EQ(set.lastRowIndex(), -1);
    EXPECT_EQ(set.rowCapacity(), 3001);
    EXPECT_EQ(set.nextRow(), 0);
    EXPECT_EQ(set.row(3000).shownNumber, "kept"); // slots are not cleared
}

} // namespace
} // namespace mocheng::query
