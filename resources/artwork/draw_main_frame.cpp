// The main window: banner 204, borders 203/205/202, the six page buttons and the
// minimise and close buttons, each cut from the banner so that they sit seamlessly on it.

#include "artwork.h"

#include "ui/main_frame_layout.h"

#include <QtMath>

namespace artwork {

namespace {

using namespace mocheng::ui;

// Paints the main window's bitmaps in memory and writes them as numbered PNG files. The banner
// background comes first; patches are copied out of it at the layout's rectangles, and the page
// and caption buttons are painted on those copies. Only then do the logo and the side train go
// onto the banner itself. Each button picture therefore carries its own piece of background and
// fits only the spot it was cut from, so a change to the background or to a rectangle means
// writing banner and buttons anew. The borders are drawn separately and share nothing with the
// banner but its width.
constexpr int kWidth = 1026;
constexpr int kCaptionBottom = 28; // light caption band with the title line
constexpr int kTrackTop = 96;      // rail strip between the blue band and the tab band
constexpr int kTabBandTop = 101;
// The bands must cover the height without a gap: rows 0-27 caption, 28-95 blue band, 96-100 rail,
// 101-122 tab band.
constexpr int kBannerHeight = 123;

// Works from the top band down; the translucent effects are laid over the blue band before the
// rail and the tab band are filled in.
QImage drawBannerBackground() {
    QImage banner = blankImage({kWidth, kBannerHeight});
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);

    p.fillRect(0, 0, kWidth, kCaptionBottom,
               verticalGradient(0, kCaptionBottom, QColor(250, 252, 255), QColor(218, 230, 246)));
    p.fillRect(0, kCaptionBottom - 1, kWidth, 1, QColor(150, 176, 212));

    QLinearGradient band(0, kCaptionBottom, 0, kTrackTop);
    band.setColorAt(0, QColor(11, 58, 138));
    band.setColorAt(0.6, QColor(22, 86, 178));
    band.setColorAt(1, QColor(33, 108, 204));
    p.fillRect(0, kCaptionBottom, kWidth, kTrackTop - kCaptionBottom, band);

    // Speed streaks and a faint network map give the band depth.
    p.save();
    // Holds streaks, network and glow inside rows 28-95. The restore below has to come before the
    // rail is painted, as the rail starts at row 96, outside this clip.
    p.setClipRect(0, kCaptionBottom, kWidth, kTrackTop - kCaptionBottom);
    p.setPen(Qt::NoPen);
    // Each streak is a parallelogram whose upper edge lies 60 pixels right of its lower one. For i
    // = 4: x = 628, w = 32, alpha 10. The last one, i = 8, spans 996 to 1042 at its foot, and the
    // banner's right edge cuts it.
    for (int i = 0; i < 9; ++i) {
        const qreal x = 260 + i * 92;
        const qreal w = 18 + (i % 3) * 14;
        QPolygonF streak;
        streak << QPointF(x, kTrackTop) << QPointF(x + w, kTrackTop) << QPointF(x + w + 60, kCaptionBottom)
               << QPointF(x + 60, kCaptionBottom);
        p.setBrush(QColor(255, 255, 255, 10 + (i % 4) * 4));
        p.drawPolygon(streak);
    }
    drawRailNetwork(p, QRectF(250, kCaptionBottom + 4, 640, 60), QColor(255, 255, 255, 20), 7);
    // The glow reaches alpha 0 at its radius, x = 120 + 180 = 300, so the 400 pixel wide rectangle
    // below ends in fully clear colour and shows no vertical edge.
    QRadialGradient glow(QPointF(120, 62), 180);
    glow.setColorAt(0, QColor(90, 160, 255, 70));
    glow.setColorAt(1, QColor(90, 160, 255, 0));
    p.setBrush(glow);
    p.drawRect(0, kCaptionBottom, 400, kTrackTop - kCaptionBottom);
    p.restore();

    // The rail: a bright rail on dark sleepers.
    p.fillRect(0, kTrackTop, kWidth, kTabBandTop - kTrackTop, QColor(9, 40, 92));
    // Sleepers are 5 wide with gaps of 3, on the strip's lower three rows, 98-100. The last starts
    // at 1018 and ends inside the banner.
    for (int x = 2; x < kWidth; x += 8) p.fillRect(x, kTrackTop + 2, 5, 3, QColor(58, 88, 136));
    p.fillRect(0, kTrackTop, kWidth, 1, QColor(196, 212, 234));

    // Tab band: the tabs stand on it; a line of text fills its right part.
    p.fillRect(0, kTabBandTop, kWidth, kBannerHeight - kTabBandTop,
               verticalGradient(kTabBandTop, kBannerHeight, QColor(240, 246, 253), QColor(212, 226, 245)));
    p.fillRect(0, kTabBandTop, kWidth, 1, Qt::white);
    p.setFont(cjkFont(12));
    p.setPen(QColor(70, 100, 145));
    // The box runs from x = 420 to 1006, which leaves a margin of 20 at the right; the height less
    // 2 lifts the centred text by one pixel.
    p.drawText(QRect(420, kTabBandTop, kWidth - 440, kBannerHeight - kTabBandTop - 2),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("全国铁路旅客列车时刻  ·  票价  ·  中转换乘查询"));
    return banner;
}

// Expects a painter on the banner with antialiasing already on, and leaves its own font, pen and
// brush set there.
void drawLogo(QPainter& p) {
    // Emblem: a train front in a gold ring, then the program's name.
    const QRectF ring(14, 35, 56, 56);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(ring.top(), ring.bottom(), QColor(255, 218, 96), QColor(232, 160, 20)));
    p.drawEllipse(ring);
    p.setBrush(verticalGradient(ring.top(), ring.bottom(), QColor(28, 96, 196), QColor(10, 52, 124)));
    // The blue disc lies 4 pixels inside the gold one, and what stays uncovered of the gold is the
    // ring.
    p.drawEllipse(ring.adjusted(4, 4, -4, -4));
    drawTrainFront(p, ring.adjusted(12, 11, -12, -9), Qt::white, QColor(14, 40, 92));

    QFont title = cjkFont(31, true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(title);
    p.setPen(QColor(4, 28, 70, 150));
    // The shadow goes first, 2 pixels right and down, so that the white title covers most of it.
    p.drawText(QPointF(80, 70), QStringLiteral("陌程时刻表"));
    p.setPen(Qt::white);
    p.drawText(QPointF(78, 68), QStringLiteral("陌程时刻表"));
    QFont sub = cjkFont(11);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(sub);
    p.setPen(QColor(205, 224, 255));
    p.drawText(QPointF(80, 88), QStringLiteral("列车时刻 · 票价 · 中转查询"));
}

// Paints over a patch already cut from the banner, which stays visible around the rounded box. The
// box has a fixed size and does not follow the image, so the patch must be at least 19 by 19
// pixels.
void drawCaptionButton(QImage& image, bool close, int state) {
    // state: 0 normal, 1 pressed, 2 mouse over.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half-pixel edges let the 1 pixel pen fill whole pixels, so the straight sides stay sharp
    // under antialiasing.
    const QRectF box(1.5, 1.5, 17, 17);
    // These are the normal colours; the branches below replace them for states 2 and 1, and any
    // other value keeps them.
    QColor top(255, 255, 255), bottom(214, 226, 243), border(136, 162, 200), glyph(40, 70, 115);
    if (state == 2) {
        if (close) {
            top = QColor(242, 112, 98);
            bottom = QColor(200, 52, 42);
            border = QColor(160, 36, 28);
            glyph = Qt::white;
        } else {
            top = QColor(255, 255, 255);
            bottom = QColor(196, 218, 247);
            border = QColor(70, 120, 190);
            glyph = QColor(12, 60, 140);
        }
    } else if (state == 1) {
        if (close) {
            // Pressed colours run from dark to light, the reverse of the other states, so the
            // button looks sunk.
            top = QColor(176, 40, 32);
            bottom = QColor(220, 70, 58);
            border = QColor(140, 28, 22);
            glyph = Qt::white;
        } else {
            top = QColor(178, 202, 236);
            bottom = QColor(222, 233, 248);
            border = QColor(70, 120, 190);
            glyph = QColor(12, 60, 140);
        }
    }
    p.setPen(QPen(border, 1));
    p.setBrush(verticalGradient(box.top(), box.bottom(), top, bottom));
    p.drawRoundedRect(box, 3.5, 3.5);
    // Only the glyph moves when pressed; the box keeps its place.
    const qreal shift = state == 1 ? 0.8 : 0;
    p.setPen(QPen(glyph, 2, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        // The cross spans 6.5 to 13.5, centred on 10 like the box, whose edges are 1.5 and 18.5.
        p.drawLine(QPointF(6.5 + shift, 6.5 + shift), QPointF(13.5 + shift, 13.5 + shift));
        p.drawLine(QPointF(13.5 + shift, 6.5 + shift), QPointF(6.5 + shift, 13.5 + shift));
    } else {
        p.drawLine(QPointF(6 + shift, 13.5 + shift), QPointF(14 + shift, 13.5 + shift));
    }
}

// An id without a case draws nothing and leaves the disc bare, so a new page button needs a case
// here as well as a row in kLooks.
void drawIcon(QPainter& p, int id, const QRectF& box) {
    const QColor white(255, 255, 255);
    switch (id) {
    case ids::kQueryPageButton: drawClockTrain(p, box, white); break;
    // Motifs are evened out by box size: from the 22 pixel box that drawPageButton passes, the
    // plane gets 18 and the ticket 28.
    case ids::kAirTicketsButton: drawPlane(p, box.adjusted(2, 2, -2, -2), white); break;
    case ids::kHotelsButton: drawHotel(p, box, white); break;
    case ids::kSightsButton: drawMountain(p, box, white); break;
    case ids::kTicketsButton: drawTicket(p, box.adjusted(-3, -3, 3, 3), white, QColor(220, 72, 80)); break;
    case ids::kMobileButton: drawPhone(p, box, white); break;
    default: break;
    }
}

struct PageButtonLook {
    int id;
    const char16_t* label;
    QColor top, bottom;
};

// Rows are matched to the layout by id, so their order is free. A layout button without a row here
// gets no picture written.
const PageButtonLook kLooks[] = {
    {ids::kQueryPageButton, u"时刻查询", QColor(255, 178, 60), QColor(236, 118, 16)},
    {ids::kAirTicketsButton, u"特价机票", QColor(86, 196, 255), QColor(20, 132, 222)},
    {ids::kHotelsButton, u"酒店预订", QColor(184, 140, 255), QColor(122, 76, 220)},
    {ids::kSightsButton, u"旅游景点", QColor(110, 214, 120), QColor(40, 156, 66)},
    {ids::kTicketsButton, u"余票查询", QColor(255, 122, 128), QColor(220, 62, 76)},
    {ids::kMobileButton, u"手机版", QColor(255, 214, 90), QColor(226, 160, 10)},
};

// Layers the button from back to front: hover panel, shadow, disc, hover ring, gloss, icon, label.
// With `over` false the panel and ring are left out and the plain colours are used.
QImage drawPageButton(const QImage& banner, const layout::PageButtonPlace& spec, const PageButtonLook& look,
                      bool over) {
    QImage image = banner.copy(spec.rect);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = image.width();
    if (over) {
        p.setPen(QPen(QColor(255, 255, 255, 120), 1));
        p.setBrush(QColor(255, 255, 255, 38));
        p.drawRoundedRect(QRectF(3.5, 2.5, w - 7, 63), 7, 7);
    }
    const qreal d = 40;
    // Centred across the button: at a width of 80 the disc would span x = 20 to 60. It always
    // covers y = 5 to 45.
    const QRectF circle((w - d) / 2, 5, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 20, 60, 70));
    // The shadow sits 1.5 pixels lower than the disc, which then hides all but a sliver at the
    // bottom.
    p.drawEllipse(circle.translated(0, 1.5));
    p.setBrush(verticalGradient(circle.top(), circle.bottom(), over ? look.top.lighter(112) : look.top, look.bottom));
    p.drawEllipse(circle);
    if (over) {
        p.setPen(QPen(colour::gold, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle.adjusted(-1.5, -1.5, 1.5, 1.5));
        // Without this the gloss below would get the gold outline too.
        p.setPen(Qt::NoPen);
    }
    // Gloss on the upper half.
    p.setBrush(QColor(255, 255, 255, 50));
    // The gloss is 30 wide and 18 high, from y = 7 to 25, and so ends at the disc's middle.
    p.drawEllipse(QRectF(circle.left() + 5, circle.top() + 2, d - 10, d * 0.45));
    drawIcon(p, look.id, circle.adjusted(9, 9, -9, -9));

    p.setFont(cjkFont(13, true));
    // The label starts 3 pixels below the disc's edge at y = 45.
    const QRectF labelBox(0, 48, w, 18);
    p.setPen(QColor(0, 20, 60, 140));
    p.drawText(labelBox.translated(1, 1), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf16(look.label));
    p.setPen(over ? colour::gold : Qt::white);
    p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf16(look.label));
    return image;
}

// Serves both sides. The strip is always built with its outer edge at the left, then flipped for
// the right border.
QImage drawLeftBorder(QSize size, bool mirrored) {
    QImage image = blankImage(size);
    QPainter p(&image);
    // The visible part runs from the outer edge to the tab area; the rest lies beneath it.
    const int visible = mirrored ? size.width() - 3 : 18;
    QLinearGradient g(0, 0, visible, 0);
    g.setColorAt(0, QColor(150, 178, 216));
    g.setColorAt(1, QColor(222, 233, 248));
    QImage strip = blankImage(QSize(visible, size.height()));
    {
        // The inner scope ends this painter before the strip is replaced by its mirrored copy or
        // drawn.
        QPainter s(&strip);
        s.fillRect(strip.rect(), g);
        s.fillRect(0, 0, 1, size.height(), QColor(90, 122, 170));
        s.fillRect(1, 0, 1, size.height(), QColor(200, 216, 238));
        s.fillRect(visible - 1, 0, 1, size.height(), colour::frameLine);
    }
    if (mirrored) strip = strip.mirrored(true, false);
    p.fillRect(image.rect(), QColor(222, 233, 248));
    // For the right border, 19 wide, the visible part is 16 and starts at x = 3; for the left one,
    // 23 wide, it is 18 and starts at 0. The remaining columns keep the plain fill.
    p.drawImage(mirrored ? size.width() - visible : 0, 0, strip);
    return image;
}

QImage drawBottomBorder(QSize size) {
    QImage image = blankImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), verticalGradient(0, size.height(), QColor(214, 228, 246), QColor(160, 186, 222)));
    p.fillRect(0, 0, size.width(), 1, colour::frameLine);
    p.fillRect(0, 1, size.width(), 1, QColor(240, 246, 253));
    p.fillRect(0, size.height() - 1, size.width(), 1, QColor(90, 122, 170));
    // The side lines are drawn after the frame line and the highlight, so they run unbroken to the
    // top corners.
    p.fillRect(0, 0, 1, size.height(), QColor(90, 122, 170));
    p.fillRect(size.width() - 1, 0, 1, size.height(), QColor(90, 122, 170));
    p.setFont(cjkFont(12));
    p.setPen(QColor(52, 84, 132));
    p.drawText(QRect(0, 2, size.width(), size.height() - 4), Qt::AlignCenter,
               QStringLiteral("陌程时刻表  ·  出行好帮手  ·  祝您旅途愉快"));
    return image;
}

} // namespace

void drawMainFrame(const QDir& images) {
    QImage banner = drawBannerBackground();

    // Buttons are cut from the banner before the logo and the train are drawn, so their
    // own pictures lie on the plain band.
    for (const layout::PageButtonPlace& spec : layout::kPageButtons) {
        // Pairs each place with its look by id and writes two files, normal and mouse over, under
        // the numbers the layout gives.
        for (const PageButtonLook& look : kLooks) {
            if (look.id != spec.id) continue;
            save(drawPageButton(banner, spec, look, false), images, QStringLiteral("bmp%1.png").arg(spec.normal));
            save(drawPageButton(banner, spec, look, true), images, QStringLiteral("bmp%1.png").arg(spec.over));
        }
    }
    // The state is also the index into the bitmap tables, so these must list normal, pressed and
    // mouse over in that order.
    for (int state = 0; state < 3; ++state) {
        QImage minimise = banner.copy(layout::kMinimise);
        drawCaptionButton(minimise, false, state);
        save(minimise, images, QStringLiteral("bmp%1.png").arg(layout::kMinimiseBitmaps[state]));
        QImage close = banner.copy(layout::kClose);
        drawCaptionButton(close, true, state);
        save(close, images, QStringLiteral("bmp%1.png").arg(layout::kCloseBitmaps[state]));
    }

    {
        // The scope closes the painter before the banner is saved.
        QPainter p(&banner);
        p.setRenderHint(QPainter::Antialiasing);
        drawLogo(p);
        // The box touches the banner's right edge, 896 + 130 = 1026, and ends at y = 94, two rows
        // above the rail.
        drawSideTrain(p, QRectF(896, 68, 130, 26));
    }
    save(banner, images, QStringLiteral("bmp204.png"));
    save(drawLeftBorder({23, 630}, false), images, QStringLiteral("bmp203.png"));
    save(drawLeftBorder({19, 636}, true), images, QStringLiteral("bmp205.png"));
    save(drawBottomBorder({kWidth, 28}), images, QStringLiteral("bmp202.png"));
}

} // namespace artwork
