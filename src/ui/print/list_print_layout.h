#pragma once
// Where the printed result list goes on a page, in printer device units (y downwards):
// the frame, the column lines, the title rule and titles, the rows, and the heading with
// the page numbers. Computed from the printer's measures alone, so tests lay out pages
// without a printer; ListPrinter draws what this returns.

#include "query/result_table.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace mocheng::ui {

inline constexpr int kPrintedColumns = 15; // 车次 .. 软卧上/下; 备注 and the hidden ones stay off paper

// The measures beginPrint takes from the printer.
struct PrintMeasures {
    int textHeight = 0; // height of the measuring font
    int rulerWidth = 0; // width of the 120-character ruler in it
    int pageWidth = 0;  // printable area
    int pageHeight = 0;
};

struct ListPrintLayout {
    int lineHeight = 0;
    int tableWidth = 0;
    int leftMargin = 0;
    int linesPerPage = 0;
    int pageCount = 0;
    std::array<int, kPrintedColumns> columnLeft{}; // left edge of each printed column

    int rowsPerPage() const { return linesPerPage - 1; }
    int tableTop() const;    // trunc(4.5 × lineHeight)
    int tableBottom() const; // (linesPerPage + 5) × lineHeight + 20
};

// The 120-character ruler whose width is the table's width.
const QString& printRuler();
// Widths of the printed columns in layout units; they sum to 822.
const std::array<int, kPrintedColumns>& printColumnUnits();
const std::array<QString, kPrintedColumns>& printColumnTitles();

// beginPrint's arithmetic. A page too small for a title line and one row still gets one
// row per page, so that the page count never divides by zero.
ListPrintLayout layoutListPrint(const PrintMeasures& measures, int itemCount);

struct PrintedText {
    QPoint at; // top-left of the text
    QString text;
    int clipWidth; // the text is cut at this width (its column), 0 = not cut
};

// Everything on one page.
struct PrintedPage {
    QRect frame;
    std::vector<QLine> lines;          // column lines, the title rule, the heading rule
    std::vector<PrintedText> texts;    // titles and cells, in the body font
    std::vector<PrintedText> headings; // 陌程列车时刻表 and the page numbers, in the heading font
    int firstItem = 0;                 // list item in the first row
};

// printPage for page `page` (from 1) of the list. `headingWidth` measures a text in the
// heading font, for the right-aligned page numbers.
PrintedPage layoutPrintedPage(const ListPrintLayout& layout, const query::ResultTable& table, int page,
                              bool printHeading, const std::function<int(const QString&)>& headingWidth);

// "第 %d 页 / 共 %d 页"
QString pageNumberText(int page, int pageCount);

} // namespace mocheng::ui
