/*
 * Draws the laid-out pages with QPainter. beginPrint picks the font scale and fills layout_, and
 * printPage reads both, so it must run first and on the same device. printList runs the whole
 * sequence and moves the printer on between pages.
 */
#include "ui/print/list_printer.h"

#include "ui/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace mocheng::ui {

namespace {

void drawTexts(QPainter& painter, const std::vector<PrintedText>& texts)
{
    // Metrics are taken for the painter's own device, so they are in its units. The caller must
    // have set the font already.
    const QFontMetrics metrics(painter.font(), painter.device());
    for (const PrintedText& t : texts) {
        // A text is placed by its top edge, as the printer's text output does.
        const QPoint baseline(t.at.x(), t.at.y() + metrics.ascent());
        if (t.clipWidth > 0) {
            // Saving and restoring confines the clip to this one text; otherwise the next column
            // would be cut by it as well.
            painter.save();
            painter.setClipRect(QRect(t.at.x(), t.at.y(), t.clipWidth, metrics.height()));
            painter.drawText(baseline, t.text);
            painter.restore();
        } else {
            painter.drawText(baseline, t.text);
        }
    }
}

} // namespace

QFont ListPrinter::fixedSysFont(qreal pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Fixedsys"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    // The hint guides the font matching when none of the named families is installed.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

QFont ListPrinter::bodyFont(qreal pointSize)
{
    QFont font = songtiFont(9);
    // Replaces the whole size with a fractional one, which the scaling in beginPrint can yield.
    font.setPointSizeF(pointSize);
    return font;
}

const ListPrintLayout& ListPrinter::beginPrint(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    const int pageWidth = device->width();
    const int pageHeight = device->height();
    // Starts from full size, so a scale left from narrower paper does not carry over.
    fontScale_ = 1.0;
    measureFont_ = fixedSysFont(9);
    int rulerWidth = QFontMetrics(*measureFont_, device).horizontalAdvance(printRuler());
    // Paper narrower than the 120-character table (portrait A4 at 9 pt) would cut its
    // right columns off; the fonts are made smaller until it fits.
    if (rulerWidth > pageWidth && rulerWidth > 0) {
        // A ruler 6000 wide on a page of 4500 gives 0.75 * 0.98 = 0.735, so 9 pt becomes about 6.6
        // pt. The 2 percent spare allows for glyph widths that do not shrink in exact proportion,
        // which is also why the ruler is measured again.
        fontScale_ = static_cast<qreal>(pageWidth) / rulerWidth * 0.98;
        measureFont_ = fixedSysFont(9 * fontScale_);
        rulerWidth = QFontMetrics(*measureFont_, device).horizontalAdvance(printRuler());
    }
    PrintMeasures m;
    m.textHeight = QFontMetrics(*measureFont_, device).height();
    m.rulerWidth = rulerWidth;
    m.pageWidth = pageWidth;
    m.pageHeight = pageHeight;
    layout_ = layoutListPrint(m, table_.rowCount());
    return layout_;
}

void ListPrinter::printPage(QPainter& painter, int page)
{
    QPaintDevice* device = painter.device();
    // The heading shrinks by the same factor as the table, to stay in proportion with it.
    const QFont heading = fixedSysFont(10 * fontScale_);
    const QFontMetrics headingMetrics(heading, device);
    const PrintedPage p = layoutPrintedPage(layout_, table_, page, printHeading_, [&headingMetrics](const QString& s) {
        return headingMetrics.horizontalAdvance(s);
    });

    painter.save();
    QPen pen(Qt::black);
    // The line thickness follows the text size: a line height of 140 gives a pen 3 units wide. The
    // lower bound of 1 keeps Qt from treating the pen as cosmetic.
    pen.setWidth(std::max(1, layout_.lineHeight / 40));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(p.frame);
    for (const QLine& line : p.lines) painter.drawLine(line);
    painter.setFont(bodyFont(9 * fontScale_));
    drawTexts(painter, p.texts);
    // The headings come last because they need another font, and drawTexts measures with the font
    // then set.
    if (!p.headings.empty()) {
        painter.setFont(heading);
        drawTexts(painter, p.headings);
    }
    painter.restore();
}

void ListPrinter::endPrint() { measureFont_.reset(); }

int printList(const query::ResultTable& table, QPrinter& printer, bool printHeading)
{
    // Returns before the painter begins, so an empty list starts no print job.
    if (table.rowCount() == 0) return 0;
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    ListPrinter lp(table);
    lp.setPrintHeading(printHeading);
    const ListPrintLayout& layout = lp.beginPrint(painter);

    // The chosen range is cut to the pages there are: 2 to 9 of a 5-page list prints 2 to 5, while
    // a range starting at 7 prints nothing and returns 0.
    int first = 1;
    int last = layout.pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(layout.pageCount, printer.toPage() > 0 ? printer.toPage() : layout.pageCount);
    }
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        // The painter already starts on a fresh page, so a new one is asked for only between two
        // pages; this avoids a blank sheet at either end.
        if (printed > 0) printer.newPage();
        lp.printPage(painter, page);
        ++printed;
    }
    lp.endPrint();
    painter.end();
    return printed;
}

} // namespace mocheng::ui
