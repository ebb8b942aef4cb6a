/*
 * Renders a complete window frame into an image and derives the window's outline from such an
 * image. renderSkinFrame picks the active or inactive half of each border picture, stretches it
 * with drawThreeSegments, then adds the caption buttons, the icon and the title. skinOutline takes
 * the finished image and collects its visible pixels into a region. Nothing is kept between calls:
 * the look depends on the theme, size and state passed in.
 */
#include "ui/controls/skin_painter.h"

#include "ui/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace mocheng::ui {

namespace {

// Top and bottom keep the active look in their upper half, left and right in their
// left half.
QImage activeHalf(const QImage& piece, bool active, bool halvesStacked)
{
    // A top picture 40 rows high gives rows 0 to 19 when active and 20 to 39 when not; an odd last
    // row is left out.
    if (halvesStacked) {
        const int h = piece.height() / 2;
        return piece.copy(0, active ? 0 : h, piece.width(), h);
    }
    const int w = piece.width() / 2;
    return piece.copy(active ? 0 : w, 0, w, piece.height());
}

QImage withoutColour(QImage image, const QColor& transparent)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Only the colour is compared, so a matching pixel is cleared whatever its alpha.
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return image;
}

int buttonState(SkinZone zone, const SkinPaintState& state)
{
    // A press sets hover and pressed to the same zone, so pressed has to be tested first.
    if (state.pressed == zone) return 1;
    if (state.hover == zone) return 2;
    return 0;
}

} // namespace

void drawThreeSegments(QPainter& painter, const QImage& piece, SkinSplits splits, QPoint origin, int length,
                       bool horizontal)
{
    const int pieceLength = horizontal ? piece.width() : piece.height();
    const int thickness = horizontal ? piece.height() : piece.width();
    if (pieceLength <= 0 || length <= 0) return;
    // Clamping keeps 0 <= first <= second <= pieceLength, so none of the three segments has a
    // negative length.
    const int first = std::clamp(splits.first, 0, pieceLength);
    const int second = std::clamp(splits.second, first, pieceLength);
    const int lastLength = pieceLength - second;

    auto blit = [&](int at, int from, int count) {
        if (count <= 0) return;
        const QRect source = horizontal ? QRect(from, 0, count, thickness) : QRect(0, from, thickness, count);
        const QPoint target = horizontal ? origin + QPoint(at, 0) : origin + QPoint(0, at);
        painter.drawImage(target, piece, source);
    };

    painter.save();
    // When the length is shorter than the end segments, the last one would start before the
    // origin; the clip cuts it off there. Intersecting respects a clip the caller has set.
    painter.setClipRect(horizontal ? QRect(origin, QSize(length, thickness)) : QRect(origin, QSize(thickness, length)),
                        Qt::IntersectClip);
    blit(0, 0, std::min(first, length));
    const int middle = second - first;
    const int middleEnd = length - lastLength;
    // The middle is repeated, not scaled. A picture 100 long with splits 30 and 70, drawn 250
    // long, puts 40-pixel tiles at 30, 70, 110 and 150 and a last one cut to 30 at 190; the end
    // segment starts at 220. An empty middle is skipped, as the loop could not advance.
    if (middle > 0)
        for (int at = first; at < middleEnd; at += middle) blit(at, first, std::min(middle, middleEnd - at));
    blit(length - lastLength, second, lastLength);
    painter.restore();
}

QImage renderSkinFrame(const SkinTheme& t, QSize size, const SkinPaintState& state)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QPainter p(&frame);
    const int w = size.width();
    const int h = size.height();
    // The side pieces run the full height; top and bottom fill the width between them.
    const int inner = w - t.leftWidth - t.rightWidth;

    drawThreeSegments(p, activeHalf(t.left, state.active, false), t.leftSplits, {0, 0}, h, false);
    drawThreeSegments(p, activeHalf(t.right, state.active, false), t.rightSplits, {w - t.rightWidth, 0}, h, false);
    drawThreeSegments(p, activeHalf(t.bottom, state.active, true), t.bottomSplits, {t.leftWidth, h - t.bottomHeight},
                      inner, true);
    drawThreeSegments(p, activeHalf(t.top, state.active, true), t.topSplits, {t.leftWidth, 0}, inner, true);

    // Caption buttons; the title ends before the first of them.
    int titleRight = w;
    auto drawButton = [&](const SkinCaptionButton& button, SkinZone zone) {
        if (!button.loaded()) return;
        const QRect r = t.buttonRect(button, w);
        QImage image = t.buttonImage(button, buttonState(zone, state));
        // Cleared pixels let the title bar already drawn beneath show through.
        if (t.usesTransparency) image = withoutColour(image, t.transparent);
        p.drawImage(r.topLeft(), image);
        titleRight = std::min(titleRight, r.left());
    };
    drawButton(t.close, SkinZone::CloseButton);
    if (state.window.hasMinimize) drawButton(t.minimize, SkinZone::MinimizeButton);
    if (state.window.hasMaximize)
        drawButton(state.window.maximized && t.restore.loaded() ? t.restore : t.maximize, SkinZone::MaximizeButton);

    if (!state.icon.isNull()) p.drawPixmap(t.leftWidth, kSkinIconTop, state.icon.pixmap(kSkinIconSize, kSkinIconSize));

    QFont font = songtiFont(9, true);
    p.setFont(font);
    p.setPen(state.active ? t.titleText : t.inactiveTitleText);
    const QRect textRect(QPoint(t.textShift, t.textShiftVert), QPoint(titleRight - 4, t.captionHeight - 1));
    // On a narrow frame the buttons can leave a negative width, which is passed as 0.
    const QString title = p.fontMetrics().elidedText(state.title, Qt::ElideRight, std::max(0, textRect.width()));
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title);
    return frame;
}

QRegion skinOutline(const SkinTheme& t, const QImage& frame)
{
    const QRect client = QRect(QPoint(0, 0), frame.size()).marginsRemoved(t.clientMargins());
    // The client area belongs to the window as a whole, though the frame picture is transparent
    // there.
    QRegion region(client);
    const QRgb key = t.transparent.rgb() & 0xFFFFFF;
    const QImage image = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int runStart = -1;
        // Runs one step past the last column to close a run that touches the edge: in a width of
        // 10 with columns 7 to 9 solid, x = 10 adds a strip 3 wide at 7. The bounds test in solid
        // comes first, so no pixel beyond the row is read.
        for (int x = 0; x <= image.width(); ++x) {
            const bool solid = x < image.width() && qAlpha(line[x]) != 0 && (line[x] & 0xFFFFFF) != key;
            if (solid && runStart < 0) runStart = x;
            if (!solid && runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

} // namespace mocheng::ui
