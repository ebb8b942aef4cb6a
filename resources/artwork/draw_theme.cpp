// The about dialog's skin: theme2.ini with its frame pieces and caption buttons. Every
// piece carries the active look in its first half and the inactive look in its second;
// pure magenta marks the pixels that lie outside the window's outline.

#include "artwork.h"

#include <QFile>

namespace artwork {

namespace {

// Builds the dialog's skin: frame pieces, button strips, a background picture and the ini text
// that names them. The frame pieces take their colours from two Look records and their sizes from
// the constants below, so that caption, sides and bottom meet without a step. The right piece is
// made from the finished left one, which fixes their order. Shapes that border on the key colour
// are drawn without antialiasing, since a blended pixel would no longer equal the key. TransColor
// in the ini repeats this colour, and both must change together.
const QColor kKey(255, 0, 255);
constexpr int kCaption = 30;
constexpr int kBorder = 6;
constexpr int kCorner = 5; // radius of the rounded top corners, within the side piece

// One palette per window state. The border colours run from the window's edge to the client area;
// the outline is the dark line at the very edge and under the caption.
struct Look {
    QColor captionTop, captionBottom, borderOuter, borderInner, outline;
};
const Look kActive{QColor(46, 122, 222), QColor(14, 66, 150), QColor(14, 66, 150), QColor(60, 130, 220),
                   QColor(8, 40, 96)};
const Look kInactive{QColor(168, 184, 206), QColor(124, 142, 170), QColor(124, 142, 170), QColor(168, 184, 206),
                     QColor(92, 106, 130)};

// The gradient starts at the rectangle's own top, so the half at y = 30 gets the same shading as
// the one at 0. The closing line is placed by kCaption, so r has to be that high.
void fillCaption(QPainter& p, const QRect& r, const Look& look) {
    p.fillRect(r, verticalGradient(r.top(), r.top() + kCaption, look.captionTop, look.captionBottom));
    p.fillRect(r.left(), r.top(), r.width(), 1, look.captionTop.lighter(140));
    p.fillRect(r.left(), r.top() + kCaption - 1, r.width(), 1, look.outline);
}

QImage drawTop() {
    QImage image = blankImage({120, 2 * kCaption}, kKey);
    QPainter p(&image);
    fillCaption(p, QRect(0, 0, 120, kCaption), kActive);
    fillCaption(p, QRect(0, kCaption, 120, kCaption), kInactive);
    // Replaces the highlight that fillCaption put on the first row of each half, as this row is
    // the window's edge.
    p.fillRect(0, 0, 120, 1, kActive.outline);
    p.fillRect(0, kCaption, 120, 1, kInactive.outline);
    return image;
}

// One half of the left piece: caption rows with the rounded corner, then the border.
void drawSide(QPainter& p, int x0, int height, const Look& look) {
    p.fillRect(x0, 0, kBorder, height, kKey);
    p.save();
    // The corner picture is 6 + 5 = 11 wide, but a half has only 6 columns; the clip keeps it from
    // running over its neighbour.
    p.setClipRect(x0, 0, kBorder, height);
    // Caption part: the band of the top piece, cut by the corner's arc.
    QImage corner = blankImage({kBorder + kCorner, kCaption}, kKey);
    {
        QPainter c(&corner);
        c.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath shape;
        // The shape is 16 by 35, larger than the 11 by 30 picture. Its other three arcs begin at x
        // = 11 or y = 30, outside the picture, so only the top left corner shows as round.
        shape.addRoundedRect(QRectF(0, 0, kBorder + 2 * kCorner, kCaption + kCorner), kCorner, kCorner);
        c.setClipPath(shape);
        fillCaption(c, QRect(0, 0, corner.width(), kCaption), look);
        // The outline follows the clip's own edge, so the clip is lifted first or it could cut
        // into the line.
        c.setClipping(false);
        c.setPen(look.outline);
        c.setBrush(Qt::NoBrush);
        c.drawPath(shape);
    }
    p.drawImage(x0, 0, corner);
    // Border below: outline, then a gradient towards the client area.
    QLinearGradient g(x0, 0, x0 + kBorder, 0);
    g.setColorAt(0, look.borderOuter);
    g.setColorAt(1, look.borderInner);
    p.fillRect(QRect(x0, kCaption, kBorder, height - kCaption), g);
    // Drawn after the gradient, whose first column it covers; the last row below closes the piece
    // in the same colour.
    p.fillRect(x0, kCaption, 1, height - kCaption, look.outline);
    p.fillRect(x0, height - 1, kBorder, 1, look.outline);
    p.restore();
}

// Columns 0-5 hold the active half, 6-11 the inactive one.
QImage drawLeft() {
    QImage image = blankImage({2 * kBorder, 100}, kKey);
    QPainter p(&image);
    drawSide(p, 0, 100, kActive);
    drawSide(p, kBorder, 100, kInactive);
    return image;
}

QImage drawBottom() {
    QImage image = blankImage({60, 2 * kBorder}, kKey);
    QPainter p(&image);
    for (int half = 0; half < 2; ++half) {
        const Look& look = half == 0 ? kActive : kInactive;
        const int y0 = half * kBorder;
        // Shading runs downwards from the inner to the outer colour, matching the sides, where the
        // outer colour is also at the window's edge. The second half starts at y0 = 6, and its
        // outline is row 11.
        p.fillRect(QRect(0, y0, 60, kBorder), verticalGradient(y0, y0 + kBorder, look.borderInner, look.borderOuter));
        p.fillRect(0, y0 + kBorder - 1, 60, 1, look.outline);
    }
    return image;
}

enum class Glyph {
    Close,
    Maximize,
    Restore,
    Minimize
};

// Lays three cells side by side: normal, pressed (darker, glyph shifted) and mouse over (brighter,
// red for close). Their number has to agree with ButtonImgCount in the ini.
QImage drawButtonStrip(Glyph glyph) {
    // At YCoord 5 a height of 20 leaves 5 rows above and below in the 30 row caption; the XCoord
    // step of 24 leaves 2 pixels between buttons.
    constexpr int w = 22, h = 20;
    QImage image = blankImage({3 * w, h}, kKey);
    for (int state = 0; state < 3; ++state) {
        QImage cell = blankImage({w, h}, kKey);
        QPainter p(&cell);
        QColor top(78, 144, 232), bottom(30, 90, 182), border(8, 40, 96);
        if (state == 1) {
            top = QColor(22, 70, 150);
            bottom = QColor(48, 110, 200);
        }
        if (state == 2) {
            if (glyph == Glyph::Close) {
                top = QColor(246, 118, 104);
                bottom = QColor(200, 50, 40);
                border = QColor(120, 20, 14);
            } else {
                top = QColor(120, 176, 248);
                bottom = QColor(52, 116, 214);
            }
        }
        // Hard-edged shape: its outline must not blend into the key colour.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(border);
        p.setBrush(verticalGradient(1, h - 1, top, bottom));
        // Without antialiasing the pen's line falls one pixel beyond the rectangle's right and
        // bottom, so w - 1 and h - 1 make the outline end exactly at the cell's edge.
        p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 3, 3);
        // Smoothing is fine for the glyph, because it lies on the button's face and blends with
        // that, not with the key colour.
        p.setRenderHint(QPainter::Antialiasing, true);
        const qreal s = state == 1 ? 0.8 : 0;
        p.translate(s, s);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        switch (glyph) {
        case Glyph::Close:
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(7, 6), QPointF(15, 14));
            p.drawLine(QPointF(15, 6), QPointF(7, 14));
            break;
        case Glyph::Maximize: p.drawRect(QRectF(6.5, 5.5, 9, 9)); break;
        case Glyph::Restore:
            p.setPen(QPen(Qt::white, 1.5));
            p.drawRect(QRectF(8.5, 4.5, 7, 7));
            // The front square is filled so that it hides the part of the rear one it overlaps; it
            // must be drawn second.
            p.setBrush(bottom);
            p.drawRect(QRectF(5.5, 8.5, 7, 7));
            break;
        case Glyph::Minimize: p.drawLine(QPointF(7, 14), QPointF(15, 14)); break;
        }
        // The painter has to finish before the cell is copied into the strip, at x = 0, 22 or 44.
        p.end();
        QPainter strip(&image);
        strip.drawImage(state * w, 0, cell);
    }
    return image;
}

QImage drawDialogBackground() {
    QImage image = blankImage({500, 420});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), verticalGradient(0, 420, QColor(250, 252, 255), QColor(222, 234, 250)));
    drawRailNetwork(p, QRectF(10, 250, 480, 160), QColor(24, 92, 190, 30), 11);
    return image;
}

// File names here must match those drawSkinTheme saves under. Maximize and restore have the same
// action and position, so they share one place in the caption.
const char* const kThemeIni = R"([Personality]
; The about dialog's skin. The frame pieces and buttons load from fixed file names;
; the keys below only say that they are present.
DialogBmp=about_bg.png
Top=top.bmp
Left=left.bmp
Right=right.bmp
Bottom=bottom.bmp
TopTopHeight=10
TopBotHeight=10
LeftTopHeight=34
LeftBotHeight=8
RightTopHeight=34
RightBotHeight=8
BottomTopHeight=6
BottomBotHeight=6
ButtonCount=4
ButtonImgCount=3
TextShift=28
TextShiftVert=0
UsesTran=1

[Button0]
ButtonImage=close.bmp
Action=0
XCoord=30
YCoord=5

[Button1]
ButtonImage=max.bmp
Action=1
XCoord=54
YCoord=5

[Button2]
ButtonImage=restore.bmp
Action=1
XCoord=54
YCoord=5

[Button3]
ButtonImage=min.bmp
Action=2
XCoord=78
YCoord=5

[Colours]
TitleText=255 255 255
InactiveTitleText=236 240 246
TransColor=255 0 255
BarColor=207 207 207
MenuColor=207 207 207
ButtonFace=236 243 252
ButtonText=0 0 0
ButtonHilight=255 255 255
ButtonFocus=255 204 64
)";

} // namespace

void drawSkinTheme(const QDir& theme) {
    save(drawTop(), theme, QStringLiteral("top.bmp"));
    const QImage left = drawLeft();
    save(left, theme, QStringLiteral("left.bmp"));
    // The right piece mirrors each half of the left one.
    QImage right = blankImage(left.size(), kKey);
    {
        QPainter p(&right);
        // Each half is flipped by itself; flipping the whole picture would also swap the active
        // and inactive halves.
        p.drawImage(0, 0, left.copy(0, 0, kBorder, left.height()).mirrored(true, false));
        p.drawImage(kBorder, 0, left.copy(kBorder, 0, kBorder, left.height()).mirrored(true, false));
    }
    save(right, theme, QStringLiteral("right.bmp"));
    save(drawBottom(), theme, QStringLiteral("bottom.bmp"));
    save(drawButtonStrip(Glyph::Close), theme, QStringLiteral("close.bmp"));
    save(drawButtonStrip(Glyph::Maximize), theme, QStringLiteral("max.bmp"));
    save(drawButtonStrip(Glyph::Restore), theme, QStringLiteral("restore.bmp"));
    save(drawButtonStrip(Glyph::Minimize), theme, QStringLiteral("min.bmp"));
    save(drawDialogBackground(), theme, QStringLiteral("about_bg.png"));
    QFile ini(theme.filePath(QStringLiteral("theme2.ini")));
    // Truncate drops an earlier file's content, so a shorter text leaves no old tail. The text is
    // written up to its terminating null.
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) ini.write(kThemeIni);
}

} // namespace artwork
