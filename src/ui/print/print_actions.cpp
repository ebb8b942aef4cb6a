#include "ui/print/print_actions.h"

#include "ui/print/list_printer.h"

#include "ui/export_location.h"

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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&table](QPrinter* target) { printList(table, *target); });
    preview.resize(1000, 720);
    preview.exec();
}

int printToPdf(const query::ResultTable& table, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return printList(table, printer);
}

int printToPdfWithDialog(const query::ResultTable& table, QWidget* parent, ExportLocation& location)
{
    const QString path =
        askSavePath(parent, QStringLiteral("输出为PDF文件"),
                    location.proposedPath(QStringLiteral("陌程列车时刻表.pdf")), QStringLiteral("PDF文件 (*.pdf)"));
    if (path.isEmpty()) return 0;
    const int pages = printToPdf(table, path);
    if (pages > 0) location.remember(path);
    return pages;
}

} // namespace mocheng::ui
