/*
 * Draws the small pictures that the larger artwork is built from, and writes finished images to
 * disk. Apart from drawSideTrain, which measures from the box's height, a motif gives its points
 * as fractions of the caller's box through at(), so it stretches with that box. Each motif
 * brackets its work in the painter's save() and restore(), so the caller's pen, brush, clip and
 * transform come back unchanged. A finished QImage goes through artwork::save, which picks the
 * file format by suffix and sends fully opaque PNGs to the writer here instead of Qt's.
 */
#include "artwork.h"

#include <QFile>
#include <QtMath>

#include <array>

#include <cstdio>

namespace artwork {

// The families are tried in order. The size is in pixels, so the text does not depend on the
// screen's resolution; it must round to at least 1, because Qt rejects a pixel size of zero.
QFont cjkFont(qreal pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The fill is needed even for a transparent picture: QImage leaves the pixels of a new image
// uninitialised.
QImage blankImage(QSize size, QColor fill) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The two positions are in the painter's coordinates, not relative to a shape, so pass the same
// top and bottom as the shape to be filled. Beyond them the end colours simply continue.
QLinearGradient verticalGradient(qreal top, qreal bottom, QColor a, QColor b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

namespace {

// Maps the unit square onto `box`.
QPointF at(const QRectF& box, qreal x, qreal y) { return {box.left() + x * box.width(), box.top() + y * box.height()}; }

} // namespace

// The alpha of `window` also works as a switch. At 0 the glass, its shine and the lamps leave no
// mark, while the body, the gold stripe and the grey skirt are still drawn; drawPhone uses this.
void drawTrainFront(QPainter& p, const QRectF& b, const QColor& body, const QColor& window) {
    // Front view of a high-speed train: a dome over a widening skirt, a wide windshield,
    // slanted head lamps and a signal-gold stripe.
    p.save();
    p.setPen(Qt::NoPen);
    QPainterPath shell;
    shell.moveTo(at(b, 0.07, 0.94));
    shell.lineTo(at(b, 0.13, 0.56));
    shell.cubicTo(at(b, 0.14, 0.18), at(b, 0.30, 0.02), at(b, 0.50, 0.02));
    shell.cubicTo(at(b, 0.70, 0.02), at(b, 0.86, 0.18), at(b, 0.87, 0.56));
    shell.lineTo(at(b, 0.93, 0.94));
    shell.closeSubpath();
    p.setBrush(body);
    p.drawPath(shell);

    if (window.alpha() > 0) {
        QPainterPath glass;
        glass.moveTo(at(b, 0.20, 0.46));
        glass.cubicTo(at(b, 0.21, 0.20), at(b, 0.34, 0.10), at(b, 0.50, 0.10));
        glass.cubicTo(at(b, 0.66, 0.10), at(b, 0.79, 0.20), at(b, 0.80, 0.46));
        glass.quadTo(at(b, 0.50, 0.40), at(b, 0.20, 0.46));
        p.setBrush(window);
        p.drawPath(glass);
        p.setBrush(QColor(255, 255, 255, 70));
        QPainterPath shine;
        shine.moveTo(at(b, 0.30, 0.36));
        shine.quadTo(at(b, 0.33, 0.18), at(b, 0.48, 0.15));
        shine.lineTo(at(b, 0.40, 0.36));
        shine.closeSubpath();
        p.drawPath(shine);
    }

    // The stripe and the skirt are plain rectangles over the full box width; the clip cuts them to
    // the sloping sides of the shell. It replaces any clip of the caller until restore().
    p.setClipPath(shell);
    p.setBrush(colour::gold);
    p.drawRect(QRectF(at(b, 0.0, 0.72), at(b, 1.0, 0.77)));
    p.setBrush(QColor(120, 134, 156));
    p.drawRect(QRectF(at(b, 0.0, 0.86), at(b, 1.0, 1.0)));
    p.setClipping(false);

    // With a transparent window the lamps take that same colour, so the two polygons below paint
    // nothing.
    const QColor lamp = window.alpha() > 0 ? QColor(255, 240, 180) : window;
    p.setBrush(lamp);
    QPolygonF left, right;
    left << at(b, 0.19, 0.58) << at(b, 0.38, 0.62) << at(b, 0.37, 0.67) << at(b, 0.19, 0.65);
    right << at(b, 0.81, 0.58) << at(b, 0.62, 0.62) << at(b, 0.63, 0.67) << at(b, 0.81, 0.65);
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.restore();
}

// Lengths along the nose follow the height: a box 40 high gets a nose 92 long. Windows, joints and
// bogies have fixed sizes and spacing, so a much taller or lower box changes the proportions. The
// bogies reach 2.5 below the box and the pantograph 10 above it, so leave room for both.
void drawSideTrain(QPainter& p, const QRectF& b) {
    // A high-speed train running left; its nose is at the box's left edge and the cars
    // run out of the picture on the right.
    p.save();
    const qreal h = b.height();
    const qreal nose = 2.3 * h;
    QPainterPath body;
    body.moveTo(b.left() + 0.10 * h, b.bottom());
    // The first control point lies left of the box but only pulls the curve; the outline itself
    // stays right of the box's left edge.
    body.cubicTo(QPointF(b.left() - 0.15 * h, b.bottom() - 0.35 * h),
                 QPointF(b.left() + 0.45 * nose, b.top() + 0.02 * h), QPointF(b.left() + nose, b.top()));
    body.lineTo(b.right() + 20, b.top());
    body.lineTo(b.right() + 20, b.bottom());
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(b.top(), b.bottom(), QColor(255, 255, 255), QColor(214, 224, 238)));
    p.drawPath(body);

    // The stripes start at the box's left edge and the windows and joints run to its right end;
    // this clip trims them to the curved nose and the body.
    p.setClipPath(body);
    p.setBrush(QColor(20, 78, 168));
    p.drawRect(QRectF(b.left(), b.top() + 0.64 * h, b.width() + 20, 0.12 * h));
    p.setBrush(colour::red);
    p.drawRect(QRectF(b.left(), b.top() + 0.78 * h, b.width() + 20, 0.05 * h));
    // Cab window and the row of passenger windows.
    p.setBrush(QColor(24, 44, 78));
    QPainterPath cab;
    cab.moveTo(b.left() + 0.42 * nose, b.top() + 0.30 * h);
    cab.quadTo(QPointF(b.left() + 0.70 * nose, b.top() + 0.10 * h),
               QPointF(b.left() + 0.98 * nose, b.top() + 0.14 * h));
    cab.lineTo(b.left() + 0.98 * nose, b.top() + 0.40 * h);
    cab.lineTo(b.left() + 0.36 * nose, b.top() + 0.40 * h);
    cab.closeSubpath();
    p.drawPath(cab);
    // Windows are 7 wide with a gap of 4, starting 6 behind the nose. The loop runs 20 past the
    // box, as far as the body does.
    for (qreal x = b.left() + nose + 6; x < b.right() + 20; x += 11)
        p.drawRoundedRect(QRectF(x, b.top() + 0.22 * h, 7, 0.22 * h), 1.5, 1.5);
    // Car joints and doors.
    p.setBrush(QColor(150, 165, 190));
    for (qreal x = b.left() + nose + 58; x < b.right() + 20; x += 96) p.drawRect(QRectF(x, b.top(), 1.2, h));
    // The clip has to end here, because the bogies and the pantograph lie mostly outside the
    // body's outline.
    p.setClipping(false);
    // Bogies and a pantograph.
    p.setBrush(QColor(30, 38, 56));
    for (qreal x : {b.left() + nose * 0.7, b.left() + nose + 40, b.left() + nose + 86})
        p.drawRoundedRect(QRectF(x, b.bottom() - 1, 16, 3.5), 1.5, 1.5);
    QPen pen(QColor(40, 50, 70), 1.2);
    p.setPen(pen);
    const qreal px = b.left() + nose + 24;
    p.drawLine(QPointF(px, b.top()), QPointF(px + 8, b.top() - 6));
    p.drawLine(QPointF(px + 8, b.top() - 6), QPointF(px + 2, b.top() - 10));
    p.drawLine(QPointF(px - 4, b.top() - 10), QPointF(px + 10, b.top() - 10));
    p.restore();
}

void drawPlane(QPainter& p, const QRectF& b, const QColor& colour) {
    p.save();
    // Turns the picture 45 degrees clockwise about the box's centre, so a plane laid out nose up
    // points to the upper right. The painter applies the last call to a point first: centre to
    // origin, turn, then back.
    p.translate(b.center());
    p.rotate(45);
    p.translate(-b.center());
    QPainterPath plane;
    plane.addRoundedRect(QRectF(at(b, 0.44, 0.04), at(b, 0.56, 0.94)), 0.06 * b.width(), 0.08 * b.height());
    QPolygonF wing;
    wing << at(b, 0.50, 0.36) << at(b, 0.04, 0.60) << at(b, 0.04, 0.68) << at(b, 0.50, 0.56) << at(b, 0.96, 0.68)
         << at(b, 0.96, 0.60);
    plane.addPolygon(wing);
    QPolygonF tail;
    tail << at(b, 0.50, 0.80) << at(b, 0.28, 0.93) << at(b, 0.28, 0.98) << at(b, 0.50, 0.92) << at(b, 0.72, 0.98)
         << at(b, 0.72, 0.93);
    plane.addPolygon(tail);
    plane.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(plane.simplified());
    p.restore();
}

void drawHotel(QPainter& p, const QRectF& b, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath house;
    house.addRect(QRectF(at(b, 0.18, 0.30), at(b, 0.82, 0.95)));
    QPolygonF roof;
    roof << at(b, 0.10, 0.34) << at(b, 0.50, 0.05) << at(b, 0.90, 0.34);
    house.addPolygon(roof);
    // The walls and the roof overlap between 0.30 and 0.34 of the height. Both outlines run
    // clockwise, so under the winding rule the strip stays filled; the default odd-even rule would
    // cut it out.
    house.setFillRule(Qt::WindingFill);
    QPainterPath holes;
    // A grid of three by three windows without the bottom middle one. That one would span 0.44 to
    // 0.56 across and 0.74 to 0.84 down, running into the door added below.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (!(row == 2 && col == 1))
                holes.addRect(
                    QRectF(at(b, 0.26 + col * 0.18, 0.40 + row * 0.17), QSizeF(0.12 * b.width(), 0.10 * b.height())));
    holes.addRect(QRectF(at(b, 0.43, 0.76), at(b, 0.57, 0.95)));
    // Windows and door are cut out of the shape rather than painted over it, so whatever lies
    // behind the house shows through.
    p.drawPath(house.simplified().subtracted(holes));
    p.restore();
}

void drawMountain(QPainter& p, const QRectF& b, const QColor& colour) {
    p.save();
    p.setPen(Qt::NoPen);
    // The parameter `colour` does not get in the way here: a name in front of :: is looked up only
    // among namespaces and types, so this is still the palette's gold.
    p.setBrush(colour::gold);
    p.drawEllipse(QRectF(at(b, 0.62, 0.08), at(b, 0.86, 0.32)));
    QPolygonF peaks;
    peaks << at(b, 0.02, 0.88) << at(b, 0.36, 0.30) << at(b, 0.54, 0.58) << at(b, 0.68, 0.42) << at(b, 0.98, 0.88);
    p.setBrush(colour);
    p.drawPolygon(peaks);
    p.restore();
}

void drawTicket(QPainter& p, const QRectF& b, const QColor& colour, const QColor& ink) {
    p.save();
    QPainterPath ticket;
    const QRectF r(at(b, 0.04, 0.22), at(b, 0.96, 0.80));
    ticket.addRoundedRect(r, 0.06 * b.width(), 0.06 * b.width());
    QPainterPath notches;
    // The radius comes from the width in both directions, so the notches stay round in a box that
    // is not square.
    const qreal n = 0.09 * b.width();
    notches.addEllipse(QPointF(r.left(), r.center().y()), n, n);
    notches.addEllipse(QPointF(r.right(), r.center().y()), n, n);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(ticket.subtracted(notches));
    // The line is 3 per cent of the width but at least 1, so in boxes narrower than about 33 it no
    // longer gets thinner.
    QPen dash(ink, qMax(1.0, 0.03 * b.width()), Qt::DashLine);
    p.setPen(dash);
    p.drawLine(at(b, 0.70, 0.28), at(b, 0.70, 0.74));
    p.setPen(ink);
    p.setFont(cjkFont(0.34 * b.height(), true));
    p.drawText(QRectF(at(b, 0.10, 0.22), at(b, 0.68, 0.80)), Qt::AlignCenter, QStringLiteral("票"));
    p.restore();
}

void drawPhone(QPainter& p, const QRectF& b, const QColor& colour) {
    p.save();
    QPainterPath phone;
    phone.addRoundedRect(QRectF(at(b, 0.28, 0.04), at(b, 0.72, 0.96)), 0.08 * b.width(), 0.08 * b.width());
    // The screen and the round button below it do not overlap, so both become clean holes when
    // subtracted from the case.
    QPainterPath screen;
    screen.addRect(QRectF(at(b, 0.33, 0.16), at(b, 0.67, 0.78)));
    screen.addEllipse(QRectF(at(b, 0.45, 0.82), at(b, 0.55, 0.91)));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(phone.subtracted(screen));
    // A train front on the screen.
    drawTrainFront(p, QRectF(at(b, 0.37, 0.34), at(b, 0.63, 0.66)), colour, QColor(0, 0, 0, 0));
    p.restore();
}

// Draws a clock face only: a ring, four ticks, two hands and a gold hub. The hands stand at about
// five past ten.
void drawClockTrain(QPainter& p, const QRectF& b, const QColor& colour) {
    p.save();
    const QRectF face(at(b, 0.06, 0.06), at(b, 0.94, 0.94));
    QPainterPath dial;
    dial.addEllipse(face);
    QPainterPath inner;
    // The inset is taken from the width on all four sides, which keeps the ring equally thick in a
    // box that is not square.
    inner.addEllipse(face.adjusted(0.09 * b.width(), 0.09 * b.width(), -0.09 * b.width(), -0.09 * b.width()));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(dial.subtracted(inner));
    const QPointF c = face.center();
    const qreal r = face.width() / 2;
    QPen tick(colour, qMax(1.0, 0.05 * b.width()), Qt::SolidLine, Qt::RoundCap);
    p.setPen(tick);
    // Steps of 3 hours leave ticks at 12, 3, 6 and 9. Angles run clockwise from the top, and y
    // grows downwards, hence the minus before the cosine: i = 3 gives 90 degrees and the point (1,
    // 0), on the right.
    for (int i = 0; i < 12; i += 3) {
        const qreal a = qDegreesToRadians(i * 30.0);
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * r * 0.62,
                   c + QPointF(std::sin(a), -std::cos(a)) * r * 0.74);
    }
    QPen hand(colour, qMax(1.5, 0.08 * b.width()), Qt::SolidLine, Qt::RoundCap);
    p.setPen(hand);
    p.drawLine(c, c + QPointF(-0.36 * r, -0.22 * r));
    p.drawLine(c, c + QPointF(0.30 * r, -0.46 * r));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::gold);
    p.drawEllipse(c, 0.09 * r, 0.09 * r);
    p.restore();
}

// The seed fixes the layout: the same build draws the same network again for the same seed and
// box.
void drawRailNetwork(QPainter& p, const QRectF& b, const QColor& colour, int seed) {
    // A made-up network: stations scattered over the box, each joined to its nearest
    // neighbours by straight lines.
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    // A linear congruential generator on wrapping unsigned arithmetic. The low 8 bits, which
    // repeat soonest in such a generator, are dropped; the other 24 are scaled to a value from 0
    // up to but not including 1.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    };
    QVector<QPointF> stations;
    // One station for each 1400 square units, but at least 8: a box of 200 by 100 gets 14, one of
    // 100 by 50 would get 3 and is raised to 8.
    const int count = qMax(8, static_cast<int>(b.width() * b.height() / 1400));
    for (int i = 0; i < count; ++i) stations << at(b, next(), next());
    p.save();
    p.setPen(QPen(colour, 1.0));
    for (int i = 0; i < stations.size(); ++i) {
        QVector<std::pair<qreal, int>> near;
        for (int j = 0; j < stations.size(); ++j)
            if (j != i) near.push_back({QLineF(stations[i], stations[j]).length(), j});
        // Pairs sort by distance and then by index, so equal distances still give a fixed order.
        // Two stations that choose each other are joined twice, which shows as a stronger line if
        // the colour is translucent.
        std::sort(near.begin(), near.end());
        for (int k = 0; k < 2 && k < near.size(); ++k) p.drawLine(stations[i], stations[near[k].second]);
    }
    // Dots come after the lines so that they cover the line ends. The pen is still set and adds a
    // thin outline to each.
    p.setBrush(colour);
    for (const QPointF& s : stations) p.drawEllipse(s, 1.6, 1.6);
    p.restore();
}

namespace {

bool isOpaque(const QImage& image) {
    // Converting first gives every input format the same 32-bit QRgb layout, which the cast below
    // relies on. An image without pixels counts as opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

// The CRC that PNG requires, computed a byte at a time from a table built on the first call. The
// four bytes "IEND" alone give 0xAE426082, a handy check after a change.
quint32 crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes) c = table[(c ^ static_cast<quint8>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its integers with the highest byte first: 258 becomes 00 00 01 02.
void appendBigEndian(QByteArray& out, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. `type` must be four characters.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    appendBigEndian(png, static_cast<quint32>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// An opaque picture as an 8-bit RGB PNG whose rows are stored unfiltered. Qt's writer
// picks a filter per row (mostly Paeth), which costs the program more to undo at every
// start than the few per cent of file size it saves.
bool writeOpaquePng(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray rows;
    const auto rowBytes = static_cast<qsizetype>(rgb.width()) * 3;
    rows.reserve((rowBytes + 1) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        rows.append('\0'); // filter type None
        // QImage pads each scan line to a multiple of 4 bytes, so only the pixel bytes are copied:
        // a row 5 wide has 15 of them in a line of 16.
        rows.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    }
    QByteArray header;
    appendBigEndian(header, static_cast<quint32>(rgb.width()));
    appendBigEndian(header, static_cast<quint32>(rgb.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(rows, 9).mid(4)); // without qCompress's length prefix: a zlib stream
    appendChunk(png, "IEND", {});
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

} // namespace

// The suffix decides the format and is matched in lower case only. Failure is reported on stderr
// and the run goes on with the next picture; the caller gets no result.
void save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    bool written = false;
    if (name.endsWith(QStringLiteral(".bmp")))
        written = image.convertToFormat(QImage::Format_RGB888).save(path);
    // An opaque picture goes without an alpha channel: the program decodes it faster and
    // draws it without converting it first.
    else if (name.endsWith(QStringLiteral(".png")) && isOpaque(image))
        written = writeOpaquePng(image, path);
    else
        written = image.save(path);
    if (!written) std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
}

} // namespace artwork
