/*
 * Turns the printer's measures into coordinates without drawing. layoutListPrint works out once
 * what the whole list shares, and layoutPrintedPage then uses it to place the lines and texts of a
 * single page. Vertical positions are multiples of lineHeight: the heading at 3, its rule at 4,
 * the frame from 4.5, the column titles at 4.8, the title rule and the first row at 6.
 */
#include "ui/print/list_print_layout.h"

#include "ui/gb_text.h"

#include <algorithm>

namespace mocheng::ui {

const QString& printRuler()
{
    static const QString ruler = QStringLiteral("------------1---------------2-----------3-----------4-----------5-----"
                                                "------6-----------7---------8----------9---------");
    return ruler;
}

const std::array<int, kPrintedColumns>& printColumnUnits()
{
    // The divisor 822 in layoutListPrint is the sum of these units, so a changed width needs a
    // changed divisor. The order must match printColumnTitles.
    static constexpr std::array<int, kPrintedColumns> units = {62, 88, 66, 60, 40, 60,  42, 36,
                                                               42, 36, 36, 36, 36, 110, 72};
    return units;
}

const std::array<QString, kPrintedColumns>& printColumnTitles()
{
    static const std::array<QString, kPrintedColumns> titles = {
        QStringLiteral("车次"), QStringLiteral("始发-终到"),    QStringLiteral("列车等级"), QStringLiteral("发站"),
        QStringLiteral("发时"), QStringLiteral("到站"),         QStringLiteral("到时"),     QStringLiteral("里程"),
        QStringLiteral("历时"), QStringLiteral("硬座"),         QStringLiteral("软座"),     QStringLiteral("二等"),
        QStringLiteral("一等"), QStringLiteral("硬卧上/中/下"), QStringLiteral("软卧上/下")};
    return titles;
}

int ListPrintLayout::tableTop() const { return static_cast<int>(4.5 * lineHeight); }

int ListPrintLayout::tableBottom() const { return (linesPerPage + 5) * lineHeight + 20; }

ListPrintLayout layoutListPrint(const PrintMeasures& m, int itemCount)
{
    ListPrintLayout l;
    l.lineHeight = std::max(1, m.textHeight + 40);
    l.tableWidth = m.rulerWidth;
    // Centres the table; a table wider than the page would get a negative margin.
    l.leftMargin = (m.pageWidth - l.tableWidth) / 2;
    // Clamped at zero: unsigned division would wrap around on a page shorter than seven lines.
    l.linesPerPage = std::max(0, m.pageHeight - 7 * l.lineHeight) / l.lineHeight;
    // Two lines leave one row beside the title line. With a page height of 4800 and a line height
    // of 140, (4800 - 980) / 140 gives 27 lines and so 26 rows.
    l.linesPerPage = std::max(l.linesPerPage, 2);
    const int rows = l.rowsPerPage();
    // Rounds up: 53 items at 26 rows a page make (53 + 25) / 26 = 3 pages.
    l.pageCount = itemCount <= 0 ? 0 : (itemCount + rows - 1) / rows;

    // Each column's share of the table is truncated on its own.
    int x = l.leftMargin;
    for (int c = 0; c < kPrintedColumns; ++c) {
        l.columnLeft[c] = x;
        // Widened to long long so that the product cannot overflow an int. For a table 6000 wide
        // the first column gets 62 * 6000 / 822 = 452.
        x += static_cast<int>(static_cast<long long>(printColumnUnits()[c]) * l.tableWidth / 822);
    }
    return l;
}

PrintedPage layoutPrintedPage(const ListPrintLayout& l, const query::ResultTable& table, int page, bool printHeading,
                              const std::function<int(const QString&)>& headingWidth)
{
    PrintedPage p;
    const int top = l.tableTop();
    const int bottom = l.tableBottom();
    const int right = l.leftMargin + l.tableWidth;
    p.frame = QRect(QPoint(l.leftMargin, top), QPoint(right, bottom));
    // Starts at the second column because the frame already draws the left edge of the first.
    for (int c = 1; c < kPrintedColumns; ++c) p.lines.emplace_back(l.columnLeft[c], top, l.columnLeft[c], bottom);
    p.lines.emplace_back(l.leftMargin, 6 * l.lineHeight, right, 6 * l.lineHeight);

    // The last column reaches to the frame, so it takes up the units lost to truncation in
    // layoutListPrint.
    auto columnWidth = [&l, right](int c) {
        return (c + 1 < kPrintedColumns ? l.columnLeft[c + 1] : right) - l.columnLeft[c];
    };
    const int titleY = static_cast<int>(4.8 * l.lineHeight);
    for (int c = 0; c < kPrintedColumns; ++c)
        p.texts.push_back({QPoint(l.columnLeft[c] + 50, titleY), printColumnTitles()[c], columnWidth(c) - 50});

    // Pages count from 1 and items from 0: with 26 rows, page 3 starts at item 52.
    p.firstItem = (page - 1) * l.rowsPerPage();
    for (int r = 0; r < l.rowsPerPage(); ++r) {
        const int item = p.firstItem + r;
        if (item >= table.rowCount()) break; // past the last item the rows are empty
        const int y = (r + 6) * l.lineHeight + 5;
        for (int c = 0; c < kPrintedColumns; ++c) {
            const std::string_view cell = table.text(item, c);
            if (cell.empty()) continue;
            p.texts.push_back({QPoint(l.columnLeft[c] + 10, y), fromGb(cell), columnWidth(c) - 10});
        }
    }

    if (printHeading) {
        const int y = 3 * l.lineHeight;
        p.headings.push_back({QPoint(l.leftMargin, y), QStringLiteral("陌程列车时刻表"), 0});
        const QString numbers = pageNumberText(page, l.pageCount);
        // Subtracting the measured width makes the text end at the table's right edge.
        p.headings.push_back({QPoint(right - headingWidth(numbers), y), numbers, 0});
        p.lines.emplace_back(l.leftMargin, 4 * l.lineHeight, right, 4 * l.lineHeight);
    }
    return p;
}

QString pageNumberText(int page, int pageCount)
{
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pageCount);
}

} // namespace mocheng::ui
