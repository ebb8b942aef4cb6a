#pragma once
// The platform's grey embossed look of disabled images and texts: the ink drawn once in
// the highlight colour one pixel down and right, then in the shadow colour in place.

#include <QImage>
#include <QPalette>
#include <QPixmap>

class QPainter;

namespace mocheng::ui {

// The ink of an image: every pixel that is not white once the image lies on white.
QImage inkMask(const QPixmap& image);

void drawEmbossed(QPainter& painter, QPoint at, const QImage& ink, const QPalette& palette);

} // namespace mocheng::ui
