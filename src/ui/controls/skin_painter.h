#pragma once
// Drawing of a skinned window frame: the borders from their three segments (the middle
// one repeated), the title bar with icon, title and caption buttons, and the window
// outline that follows the non-transparent pixels when the theme asks for it.

#include "ui/controls/skin_theme.h"

#include <QIcon>
#include <QImage>
#include <QRegion>

namespace mocheng::ui {

struct SkinPaintState {
    bool active = true;
    SkinZone hover = SkinZone::None;
    SkinZone pressed = SkinZone::None;
    SkinWindowState window;
    QString title;
    QIcon icon;
};

// The whole frame of a window of `size`; the client area is left transparent.
QImage renderSkinFrame(const SkinTheme& theme, QSize size, const SkinPaintState& state);

// The window outline: the client area joined with the pixels of the rendered frame that
// are not of the transparent colour (one rectangle per run of such pixels in a row).
QRegion skinOutline(const SkinTheme& theme, const QImage& frame);

// Draws `piece` along a strip `length` long at `origin`: first segment, middle segment
// repeated (the last copy cut to fit), last segment. `horizontal` splits along x.
void drawThreeSegments(QPainter& painter, const QImage& piece, SkinSplits splits, QPoint origin, int length,
                       bool horizontal);

} // namespace mocheng::ui
