/*
 * Finds which pixels of a picture carry ink and stamps that shape twice in palette colours, the
 * second copy covering the first where they overlap.
 */
#include "ui/controls/disabled_look.h"

#include <QPainter>

namespace mocheng::ui {

QImage inkMask(const QPixmap& image)
{
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        // The inner block ends this painter before the pixels are read below.
        QPainter p(&onWhite);
        p.drawPixmap(0, 0, image);
    }
    QImage mask(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < onWhite.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < onWhite.width(); ++x) out[x] = (in[x] & 0xFFFFFF) == 0xFFFFFF ? 0u : 0xFF000000u;
    }
    return mask;
}

namespace {

QImage tinted(const QImage& ink, const QColor& colour)
{
    QImage out = ink;
    QPainter p(&out);
    // SourceIn keeps the mask's alpha and replaces its colour, so clear pixels stay clear.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), colour);
    return out;
}

} // namespace

void drawEmbossed(QPainter& painter, QPoint at, const QImage& ink, const QPalette& palette)
{
    painter.drawImage(at + QPoint(1, 1), tinted(ink, palette.color(QPalette::Light)));
    painter.drawImage(at, tinted(ink, palette.color(QPalette::Dark)));
}

} // namespace mocheng::ui
