// The query page's background 181, the "new release" mark 225 and the program icon 128.

#include "artwork.h"

namespace artwork {

namespace {

QImage drawPageBackground() {
    // Taller than the page, so the tiled brush never repeats down it. Every row is one
    // colour, so a narrow strip tiles across the page to the same pixels as a full-width
    // picture, and it decodes in a fraction of the time at start.
    QImage image = blankImage({16, 640});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, QColor(251, 253, 255));
    g.setColorAt(0.35, QColor(242, 247, 254));
    g.setColorAt(1, QColor(228, 238, 251));
    p.fillRect(image.rect(), g);
    // Ruled lines of a printed timetable, barely there.
    for (int y = 24; y < image.height(); y += 24) p.fillRect(0, y, image.width(), 1, QColor(24, 92, 190, 9));
    return image;
}

QImage drawNewReleaseMark() {
    QImage image = blankImage({34, 16});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(160, 30, 24), 1));
    p.setBrush(verticalGradient(0, 16, QColor(250, 96, 80), QColor(204, 40, 30)));
    p.drawRoundedRect(QRectF(0.5, 0.5, 33, 15), 7.5, 7.5);
    p.setPen(Qt::white);
    p.setFont(cjkFont(11, true));
    p.drawText(QRectF(0, 0, 34, 16), Qt::AlignCenter, QStringLiteral("新版"));
    return image;
}

QImage drawProgramIcon() {
    QImage image = blankImage({256, 256});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(8, 8, 240, 240);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(tile.top(), tile.bottom(), QColor(38, 122, 226), QColor(9, 44, 112)));
    p.drawRoundedRect(tile, 48, 48);
    p.setBrush(QColor(255, 255, 255, 36));
    p.drawEllipse(QRectF(20, -70, 216, 200));

    // Rails running into the distance below the train.
    p.setBrush(QColor(200, 214, 234));
    QPolygonF left, right;
    left << QPointF(64, 240) << QPointF(80, 240) << QPointF(116, 196) << QPointF(110, 196);
    right << QPointF(192, 240) << QPointF(176, 240) << QPointF(140, 196) << QPointF(146, 196);
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setBrush(QColor(150, 170, 200));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 202 + i * 10;
        const qreal spread = 30 + i * 11;
        p.drawRect(QRectF(128 - spread, y, spread * 2, 3));
    }
    drawTrainFront(p, QRectF(50, 34, 156, 166), Qt::white, QColor(14, 58, 136));
    return image;
}

} // namespace

void drawPageArtwork(const QDir& images) {
    save(drawPageBackground(), images, QStringLiteral("bmp181.png"));
    save(drawNewReleaseMark(), images, QStringLiteral("bmp225.png"));
    const QImage icon = drawProgramIcon();
    // The window icon's sizes and the rest of the desktop's hicolor sizes.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        save(size == 256 ? icon : icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), images,
             QStringLiteral("icon128-%1.png").arg(size));
}

} // namespace artwork
