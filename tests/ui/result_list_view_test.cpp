// The report list over a core ResultTable: what it shows by role, its fixed and hidden
// columns, sorting by a click on a title, and how it paints colours and the selection.

#include "ui/controls/result_list_view.h"

#include "text/gb2312.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mocheng::ui {
namespace {

using query::ResultTable;
using query::rgb;

// A table of train numbers, hidden sort keys and distances.
class ListTest : public ::testing::Test {
protected:
    // The three visible widths add up to 190, which fits the 320 wide view, so each visible cell
    // can be clicked and sampled without scrolling.
    void SetUp() override
    {
        // Columns are separated by semicolons, each a title and a pixel width; the width 0 makes
        // column 1 the hidden one.
        table.declareColumns(text::gb("车次,60;排序,0;里程,50;备注,80"));
        // The distances 1463, 95 and 120 sort differently as text (120, 1463, 95) than as numbers
        // (95, 120, 1463), so a sort shows which comparison was used.
        add({"T109", "2005", "1463", ""});
        add({"G1", "0700", "95", ""});
        add({"K8211", "1443", "120", ""});
        view = std::make_unique<ResultListView>(table);
        view->resize(320, 200);
        view->reload();
        view->show();
        // Pending show and layout events must run first, because the tests ask for cell rectangles
        // and header positions.
        QApplication::processEvents();
    }

    void add(const std::vector<std::string>& cells)
    {
        // The views point into the strings of cells, which stay alive until appendRow returns.
        std::vector<std::string_view> views(cells.begin(), cells.end());
        table.appendRow(views);
    }
    std::vector<std::string> column(int c) const
    {
        // Reads through the model and not the table, so the texts come back in the order the list
        // shows them, top row first.
        std::vector<std::string> out;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            out.push_back(view->model()->index(i, c).data().toString().toStdString());
        return out;
    }
    void clickTitle(int c)
    {
        // Aims at the middle of the title, away from the dividers, where a press could count as a
        // resize. The section position is relative to the header's viewport, so the click has to
        // go there and not to the header itself.
        QHeaderView* header = view->horizontalHeader();
        const int x = header->sectionViewportPosition(c) + header->sectionSize(c) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    QColor pixelIn(int item, int c, QPoint offset = {2, 2})
    {
        // Samples a fresh picture of the viewport. The default offset of two pixels lies inside
        // the cell's corner, away from centred text and from the separator at the right.
        const QImage image = view->viewport()->grab().toImage();
        return image.pixelColor(view->visualRect(view->model()->index(item, c)).topLeft() + offset);
    }

    // The view is built over this table, so the table is declared first and destroyed last.
    ResultTable table;
    std::unique_ptr<ResultListView> view;
};

TEST_F(ListTest, ShowsTextsColoursAndCentredTitlesByRole)
{
    // The arguments are row, column, text colour and background; only G1's first cell changes, so
    // row 0 can show the white default.
    table.setCellColours(1, 0, rgb(255, 0, 0), rgb(211, 211, 211));
    view->reload();
    const QModelIndex cell = view->model()->index(1, 0);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("G1"));
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(211, 211, 211));
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("里程"));
}

TEST_F(ListTest, WidthsAreFixedAndZeroWidthColumnsHidden)
{
    EXPECT_EQ(view->columnWidth(0), 60);
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_EQ(view->columnWidth(2), 50);
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < header->count(); ++c) EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Fixed);

    // Neither a drag nor a double click on the divider changes a width.
    const QPoint divider(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, header->height() / 2);
    // The press lands on x = 59, the last pixel of column 0. If the column could be resized, the
    // drag by 40 would widen it to about 100, and the double click would fit it to its contents.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, divider);
    QTest::mouseMove(header->viewport(), divider + QPoint(40, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, divider + QPoint(40, 0));
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, divider);
    EXPECT_EQ(view->columnWidth(0), 60);
}

TEST_F(ListTest, TitleClicksSortByTheCoreComparisonAndToggle)
{
    clickTitle(2);
    EXPECT_EQ(column(2), (std::vector<std::string>{"95", "120", "1463"})); // numbers, not texts
    clickTitle(2);
    EXPECT_EQ(column(2), (std::vector<std::string>{"1463", "120", "95"}));
    // A different column starts ascending again, although the last sort of column 2 was
    // descending.
    clickTitle(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"G1", "K8211", "T109"}));
    EXPECT_TRUE(view->isColumnHidden(1)); // still after the model was rebuilt
}

TEST_F(ListTest, TitleClicksDoNothingWhileSortingIsOff)
{
    table.setSortEnabled(false);
    clickTitle(2);
    // The rows keep the order in which SetUp added them.
    EXPECT_EQ(column(0), (std::vector<std::string>{"T109", "G1", "K8211"}));
}

TEST_F(ListTest, PaintsEachCellsBackgroundAndTheSelectionAcrossTheRow)
{
    // Row 0 turns grey in every column, row 1 stays uncoloured and row 2 gets a single yellow
    // cell. The samples are taken in column 3, whose cells hold no text that could cover the
    // background.
    for (int c = 0; c < table.columnCount(); ++c) table.setCellColours(0, c, rgb(0, 0, 0), rgb(211, 211, 211));
    table.setCellColours(2, 3, rgb(0, 0, 255), rgb(255, 255, 0));
    view->reload();
    EXPECT_EQ(pixelIn(0, 3), QColor(211, 211, 211));
    EXPECT_EQ(pixelIn(1, 3), QColor(Qt::white));
    EXPECT_EQ(pixelIn(2, 3), QColor(255, 255, 0));

    view->selectRow(2);
    QApplication::processEvents();
    // Naming the active group keeps the expected colour independent of whether the test window has
    // the focus.
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    // Column 1 is left out because a hidden column has no pixels. Column 3 was yellow before, so
    // it proves that the selection paints over a cell's own background.
    for (int c : {0, 2, 3}) EXPECT_EQ(pixelIn(2, c), highlight) << c;
    EXPECT_EQ(view->selectedItem(), 2);
}

TEST_F(ListTest, DottedSeparatorsRunInsideVisibleColumnsOnly)
{
    const QList<int> xs = view->separatorPositions();
    // Columns 0, 2 and 3 (the hidden 1 has none): one pixel left of the grid line.
    ASSERT_EQ(xs.size(), 3);
    // Column 0 covers x 0 to 59 with the grid line on 59, which puts the separator on 58; the next
    // one is at 110 − 2 = 108.
    EXPECT_EQ(xs[0], 60 - 2);
    EXPECT_EQ(xs[1], 60 + 50 - 2);
    // At a width of 100 the separators at 108 and 188 would fall outside the viewport and must not
    // be reported.
    view->resize(100, 200);
    QApplication::processEvents();
    for (int x : view->separatorPositions()) EXPECT_LT(x, view->viewport()->width());
}

TEST_F(ListTest, ClicksReportTheItemHitOrNone)
{
    std::vector<int> clicked, doubled;
    QObject::connect(view.get(), &ResultListView::itemClicked, [&](int i) { clicked.push_back(i); });
    QObject::connect(view.get(), &ResultListView::itemDoubleClicked, [&](int i) { doubled.push_back(i); });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    // Three rows do not reach the bottom of the view, so this click hits empty space and reports
    // −1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 3));
    // Only the first and last entries are checked, since the simulated double click also sends
    // ordinary presses and releases that may report clicks in between.
    EXPECT_EQ(clicked.front(), 1);
    EXPECT_EQ(clicked.back(), -1);
    EXPECT_EQ(doubled, std::vector<int>{2});
}

} // namespace
} // namespace mocheng::ui
