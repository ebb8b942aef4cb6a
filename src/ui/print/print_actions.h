#pragma once
// The ways of the result list onto paper: the print dialog (打印), the print preview
// ("打印预览") and a PDF file. All print the same pages through ListPrinter. The desktop
// program reaches them through the print module (print_module.h).

#include "query/result_table.h"

#include <QString>

class QPrinter;
class QWidget;

namespace mocheng::ui {

// The printer as the print starts: 600 dpi (the device units the page layout
// is written in), landscape, for the 120-character table.
void preparePrinter(QPrinter& printer);

// The print dialog; cancel closes it and changes nothing. Returns the pages printed.
int printWithDialog(const query::ResultTable& table, QWidget* parent);
// The preview window, from which the pages can be printed too.
void showPrintPreview(const query::ResultTable& table, QWidget* parent);
// Writes the pages as PDF to `path`; returns the pages written.
int printToPdf(const query::ResultTable& table, const QString& path);

} // namespace mocheng::ui
