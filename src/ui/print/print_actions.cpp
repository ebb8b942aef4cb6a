/*
 * Sets up a QPrinter for each way of printing and hands it to printList. Pages are laid out only
 * after the user's choices in the dialog, so they follow the printer as it then stands.
 */
#include "ui/print/print_actions.h"

#include "ui/print/list_printer.h"

#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace mocheng::ui {

void preparePrinter(QPrinter& printer)
{
    printer.setResolution(600);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("陌程列车时刻表"));
}

int printWithDialog(const query::ResultTable& table, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印"));
    // printList knows a page range or the whole list, but no selection.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return 0;
    return printList(table, printer);
}

void showPrintPreview(const query::ResultTable& table, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("打印预览"));
    // The preview emits this again when its page setup changes, and the pages are then laid out
    // anew for the target it passes. Capturing the table by reference works because exec below
    // blocks until the window closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&table](QPrinter* target) { printList(table, *target); });
    preview.resize(1000, 720);
    preview.exec();
}

int printToPdf(const query::ResultTable& table, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    // The format is set explicitly, so PDF is written whatever ending the path has.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printList(table, printer);
}

} // namespace mocheng::ui
