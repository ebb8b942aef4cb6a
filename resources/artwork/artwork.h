#pragma once
// Shared pieces of the artwork tool: colours, fonts, the vector motifs and file output.
// Every picture of the program is drawn here with QPainter; nothing is copied in.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace artwork {

// The house colours: railway blue, a light sky blue, signal gold and red.
namespace colour {
inline const QColor deepBlue{10, 52, 124};
inline const QColor blue{24, 92, 190};
inline const QColor lightBlue{214, 228, 246};
inline const QColor paleBlue{236, 243, 252};
inline const QColor frameLine{125, 152, 189};
inline const QColor gold{255, 204, 64};
inline const QColor red{214, 56, 48};
} // namespace colour

QFont cjkFont(qreal pixelSize, bool bold = false);
QImage blankImage(QSize size, QColor fill = Qt::transparent);
QLinearGradient verticalGradient(qreal top, qreal bottom, QColor a, QColor b);

// Motifs, each fitted into `box`.
void drawTrainFront(QPainter& p, const QRectF& box, const QColor& body, const QColor& window);
void drawSideTrain(QPainter& p, const QRectF& box);
void drawPlane(QPainter& p, const QRectF& box, const QColor& colour);
void drawHotel(QPainter& p, const QRectF& box, const QColor& colour);
void drawMountain(QPainter& p, const QRectF& box, const QColor& colour);
void drawTicket(QPainter& p, const QRectF& box, const QColor& colour, const QColor& ink);
void drawPhone(QPainter& p, const QRectF& box, const QColor& colour);
void drawClockTrain(QPainter& p, const QRectF& box, const QColor& colour);
void drawRailNetwork(QPainter& p, const QRectF& box, const QColor& colour, int seed);

// Writers: PNG for the program's own bitmaps, BMP for the skin theme.
void save(const QImage& image, const QDir& dir, const QString& name);

// The program's pictures.
void drawMainFrame(const QDir& images);
void drawPageArtwork(const QDir& images);
void drawSkinTheme(const QDir& theme);

} // namespace artwork
