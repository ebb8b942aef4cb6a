// Printing the result list: the page arithmetic without a printer, then real pages
// written as PDF and read back with poppler's tools.

#include "ui/print/list_print_layout.h"
#include "ui/print/list_printer.h"
#include "ui/print/print_actions.h"

#include "query/query_texts.h"
#include "text/gb2312.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mocheng::ui {
namespace {

// One page size and item count with the layout expected from them. The name becomes the test's
// suffix, so it must be unique and hold no spaces.
struct LayoutCase {
    const char* name;
    PrintMeasures measures;
    int items;
    int lineHeight, leftMargin, linesPerPage, pageCount;
};

class PrintLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PrintLayout, LaysOutLinesAndPagesByItsArithmetic)
{
    const LayoutCase& c = GetParam();
    const ListPrintLayout l = layoutListPrint(c.measures, c.items);
    EXPECT_EQ(l.lineHeight, c.lineHeight);
    EXPECT_EQ(l.tableWidth, c.measures.rulerWidth);
    // The table is centred: (6600 - 5400) / 2 = 600, and for TinyPage (700 - 500) / 2 = 100.
    EXPECT_EQ(l.leftMargin, c.leftMargin);
    EXPECT_EQ(l.linesPerPage, c.linesPerPage);
    // One line of each page is not available to items, so pages are items / (linesPerPage - 1)
    // rounded up: 41 / 40 gives 2, 81 / 40 gives 3, and no items give 0.
    EXPECT_EQ(l.pageCount, c.pageCount);
}

// The 4100 is the height 4800 less seven lines of 100. With 4899 the rest is 4199, which still
// holds only 41 whole lines.
INSTANTIATE_TEST_SUITE_P(Pages, PrintLayout,
                         ::testing::Values(
                             // 4100 / 100 = 41 lines, 40 items on a page.
                             LayoutCase{"FullPage", {60, 5400, 6600, 4800}, 40, 100, 600, 41, 1},
                             LayoutCase{"OneItemMore", {60, 5400, 6600, 4800}, 41, 100, 600, 41, 2},
                             LayoutCase{"Empty", {60, 5400, 6600, 4800}, 0, 100, 600, 41, 0},
                             LayoutCase{"RemainderLinesDropped", {60, 5400, 6600, 4899}, 81, 100, 600, 41, 3},
                             // Shorter than seven lines: still one item a page, no division by zero.
                             LayoutCase{"TinyPage", {60, 500, 700, 300}, 3, 100, 100, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintLayoutColumns, EachShareOfThe822UnitsIsTruncatedOnItsOwn)
{
    const ListPrintLayout l = layoutListPrint({60, 5400, 6600, 4800}, 1);
    EXPECT_EQ(l.columnLeft[0], 600);
    EXPECT_EQ(l.columnLeft[1], 600 + 407);       // 62 × 5400 / 822 = 407.3
    EXPECT_EQ(l.columnLeft[2], 600 + 407 + 578); // 88 × 5400 / 822 = 578.1
    // Truncation only ever makes a column narrower, so as long as the units add up to 822 the
    // columns cannot run past the ruler.
    int sum = 0;
    for (int u : printColumnUnits()) sum += u;
    EXPECT_EQ(sum, 822);
    // The last column has 72 units, 72 × 5400 / 822 = 472 after truncation, and must end at or
    // before the right edge at 6000.
    EXPECT_LE(l.columnLeft[kPrintedColumns - 1] + 72 * 5400 / 822, 600 + 5400);
}

// Builds rows numbered G1 to Gn that are otherwise alike, so a train number found on a page tells
// which item was printed there.
query::ResultTable listOf(int items)
{
    query::ResultTable t;
    t.declareColumns(query::queryTexts().queryColumns);
    const std::string from = text::gb("北京南"), to = text::gb("上海虹桥"), dash = text::gb("－");
    for (int i = 0; i < items; ++i) {
        const std::string number = "G" + std::to_string(i + 1);
        // The cells are views, so the strings behind them are named variables that live until
        // appendRow has returned.
        std::vector<std::string_view> cells(18, std::string_view());
        cells[0] = number;
        cells[3] = from;
        cells[5] = to;
        cells[9] = dash;
        t.appendRow(cells);
    }
    return t;
}

TEST(PrintedPageLayout, RowsOfThePageAtTheirLinesAndTheHeadingAtTheRight)
{
    const ListPrintLayout l = layoutListPrint({60, 5400, 6600, 4800}, 45);
    const query::ResultTable table = listOf(45);
    // Every character counts as 10 units wide, which makes the positions predictable without a
    // font.
    const PrintedPage p = layoutPrintedPage(l, table, 2, true, [](const QString& s) { return 10 * int(s.size()); });
    // Items count from 0 and page 1 takes 40, so page 2 begins with item 40, which listOf named
    // G41.
    EXPECT_EQ(p.firstItem, 40);
    // QRect built from two points includes both corners. The right one is the margin 600 plus the
    // table's 5400.
    EXPECT_EQ(p.frame, QRect(QPoint(600, 450), QPoint(6000, 4620)));
    // Gives the place of the first text that matches, or (-1, -1) when the page does not carry it.
    auto textAt = [&p](const QString& t) {
        for (const PrintedText& x : p.texts)
            if (x.text == t) return x.at;
        return QPoint(-1, -1);
    };
    EXPECT_EQ(textAt(QStringLiteral("G41")), QPoint(610, 605));
    // Four rows of 100 below G41: 605 + 400 = 1005.
    EXPECT_EQ(textAt(QStringLiteral("G45")), QPoint(610, 1005));
    EXPECT_EQ(textAt(QStringLiteral("G40")), QPoint(-1, -1)); // on page 1
    EXPECT_EQ(textAt(QStringLiteral("车次")), QPoint(650, 480));
    ASSERT_EQ(p.headings.size(), 2u);
    EXPECT_EQ(p.headings[1].text, QStringLiteral("第 2 页 / 共 2 页"));
    // The page number is aligned to the right edge: its 13 characters measure 130, so it starts at
    // 5870.
    EXPECT_EQ(p.headings[1].at.x() + 10 * p.headings[1].text.size(), 6000);
    // 14 column lines, the title rule and the heading rule.
    EXPECT_EQ(p.lines.size(), 16u);

    const PrintedPage plain = layoutPrintedPage(l, table, 1, false, {});
    EXPECT_TRUE(plain.headings.empty());
    // Without headings the heading rule goes too, which leaves the 14 column lines and the title
    // rule.
    EXPECT_EQ(plain.lines.size(), 15u);
}

// The PDF writer's own pages, read back with pdfinfo and pdftotext (poppler-utils).
class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) not installed";
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("list.pdf"));
    }
    // Items a page carries on the printer the program sets up.
    int rowsPerPage()
    {
        QPrinter printer(QPrinter::HighResolution);
        preparePrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The probe has its own file, so path stays untouched for the test. The output must be set
        // before the painter starts the print job.
        printer.setOutputFileName(dir.filePath(QStringLiteral("probe.pdf")));
        QPainter painter(&printer);
        // An empty list will do, because the lines on a page follow from the paper and type and
        // not from the number of items.
        const query::ResultTable empty = listOf(0);
        ListPrinter lp(empty);
        const int rows = lp.beginPrint(painter).rowsPerPage();
        lp.endPrint();
        return rows;
    }
    static QString run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        p.start(tool, args);
        // Waits without a time limit. The exit code is not looked at: a tool that fails prints
        // nothing useful, and pages() then gives -1.
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int pages() const
    {
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QString text() const
    {
        // The final "-" sends the text to standard output. simplified() turns line breaks and runs
        // of blanks into single spaces, so searches do not depend on the column spacing.
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).simplified();
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(PdfPrint, AFullPageIsOnePageAndOneItemMoreIsTwo)
{
    const int rows = rowsPerPage();
    ASSERT_GT(rows, 10);

    ASSERT_EQ(printToPdf(listOf(rows), path), 1);
    EXPECT_EQ(pages(), 1);
    EXPECT_TRUE(text().contains(QStringLiteral("第 1 页 / 共 1 页")));

    // The same path is written again, so the checks below read the new file and not the one-page
    // list.
    ASSERT_EQ(printToPdf(listOf(rows + 1), path), 2);
    EXPECT_EQ(pages(), 2);
    const QString both = text();
    EXPECT_TRUE(both.contains(QStringLiteral("第 2 页 / 共 2 页")));
    EXPECT_TRUE(both.contains(QStringLiteral("G%1").arg(rows + 1)));
}

TEST_F(PdfPrint, ChineseTitlesAndCellsArePrintedAsText)
{
    ASSERT_EQ(printToPdf(listOf(3), path), 1);
    const QString t = text();
    for (const char* word :
         {"陌程列车时刻表", "车次", "始发-终到", "硬卧上/中/下", "软卧上/下", "北京南", "上海虹桥", "－"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(word))) << word;
}

TEST_F(PdfPrint, TheListIsPrintedInItsOwnOrder)
{
    query::ResultTable table = listOf(3);
    // Sorts by train number in descending order, so the rows should print as G3, G2, G1.
    table.sortBy(0, false);
    ASSERT_EQ(printToPdf(table, path), 1);
    const QString t = text();
    EXPECT_LT(t.indexOf(QStringLiteral("G3 ")), t.indexOf(QStringLiteral("G1 ")));
}

TEST_F(PdfPrint, PortraitPaperGetsTheWholeTableInSmallerType)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // Set after preparePrinter so that it overrides the orientation chosen there, and before the
    // painter begins.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    const query::ResultTable table = listOf(2);
    ListPrinter lp(table);
    // The reference is read again after endPrint, so lp has to stay alive until the checks are
    // done.
    const ListPrintLayout& l = lp.beginPrint(painter);
    lp.printPage(painter, 1);
    lp.endPrint();
    // Ending the painter completes the PDF, which text() could not read before.
    painter.end();
    EXPECT_GE(l.leftMargin, 0);
    EXPECT_LE(l.leftMargin + l.tableWidth, printer.width());
    EXPECT_TRUE(text().contains(QStringLiteral("软卧上/下")));
}

TEST_F(PdfPrint, AnEmptyListPrintsNothing)
{
    EXPECT_EQ(printToPdf(listOf(0), path), 0);
    // No file may be left behind either, not even one without pages.
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace mocheng::ui
