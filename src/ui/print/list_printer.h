#pragma once
// Prints the result list as shown (its filter and order) in three steps:
// beginPrint measures the fonts on the printer and lays out the pages, printPage draws
// one page, endPrint lets the fonts go. FixedSys and 宋体 fall back to fonts present on
// the machine, with a CJK family named, so Chinese prints as text.

#include "ui/print/list_print_layout.h"

#include <QFont>

#include <optional>

class QPainter;
class QPrinter;

namespace mocheng::ui {

class ListPrinter {
public:
    explicit ListPrinter(const query::ResultTable& table) : table_(table) {}

    // Each page gets the heading with the program's name and the page numbers; paper
    // wants them. On by default.
    void setPrintHeading(bool on) { printHeading_ = on; }
    bool printHeading() const { return printHeading_; }

    // On the painter's device (a printer, or a PDF writer): fonts and metrics, layout.
    const ListPrintLayout& beginPrint(QPainter& painter);
    void printPage(QPainter& painter, int page);
    void endPrint();

    const ListPrintLayout& layout() const { return layout_; }

    // Fonts of the print: the measuring and heading font (FixedSys, 9 and 10 pt) and the
    // body font (宋体 9 pt), smaller only on paper narrower than the table.
    static QFont fixedSysFont(qreal pointSize);
    static QFont bodyFont(qreal pointSize);

private:
    const query::ResultTable& table_;
    bool printHeading_ = true;
    ListPrintLayout layout_;
    std::optional<QFont> measureFont_;
    qreal fontScale_ = 1.0;
};

// The whole sequence on a printer already set up: beginPrint, the pages of the
// printer's range (all when none is chosen), endPrint. Returns the number of pages
// printed; nothing is printed for an empty list.
int printList(const query::ResultTable& table, QPrinter& printer, bool printHeading = true);

} // namespace mocheng::ui
