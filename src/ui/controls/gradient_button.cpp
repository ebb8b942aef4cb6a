/*
 * Paints a push button by hand, from the base fill and outline through the gradient rows and the
 * coloured edge to the label on top. The enter and leave handlers keep hover_ and ask for a
 * repaint only when it changes, while paintButton refreshes focused_ and pressedLook_ at each
 * paint. The static helpers hold the band arithmetic and the colours and need no button.
 */
#include "ui/controls/gradient_button.h"

#include <QPainter>

#include <algorithm>

namespace mocheng::ui {

namespace {

constexpr int kEdge = 2; // the platform's 3-D edge width and height

} // namespace

GradientButton::GradientButton(QWidget* parent) : QPushButton(parent) {}

GradientButton::GradientButton(const QString& text, QWidget* parent) : GradientButton(parent) { setText(text); }

int GradientButton::bandOfRow(int y, int height)
{
    if (height <= 0) return 0;
    // With 128 rows, row 3 gives 3 * 64 / 128 = band 1. The height test above keeps the division
    // from meeting zero.
    return std::clamp(y * kBands / height, 0, kBands - 1);
}

QColor GradientButton::bandColour(int band, bool hover, bool pressedLook)
{
    // Band 0 is white in every look; at band 63 the levels are p = 234, q = 240 and r = 243. Hover
    // with the pressed look is the one case where blue falls faster than red and green.
    const int p = 255 - band / 3;
    const int q = 255 - band / 4;
    const int r = 255 - band / 5;
    if (hover) return QColor(q, q, pressedLook ? p : r);
    return QColor(p, p, pressedLook ? q : r);
}

std::array<GradientButton::EdgePen, 4> GradientButton::edgePens(bool hover, bool focused)
{
    if (focused && !hover)
        return {{{QColor(153, 198, 252), 3},
                 {QColor(162, 189, 252), 3},
                 {QColor(162, 201, 255), 2},
                 {QColor(162, 201, 255), 2}}};
    return {
        {{QColor(250, 196, 88), 3}, {QColor(251, 202, 106), 3}, {QColor(252, 210, 121), 2}, {QColor(229, 151, 0), 2}}};
}

void GradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintButton(painter);
}

void GradientButton::paintButton(QPainter& painter)
{
    const QRect item = rect();
    painter.fillRect(item, palette().color(QPalette::Base));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(palette().color(QPalette::Base));
    // The half-pixel inset centres the one-pixel outline on the outermost pixels.
    painter.drawRoundedRect(QRectF(item).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);

    focused_ = hasFocus();
    pressedLook_ = focused_ || isDown() || isDefault();

    const QRect inner = item.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    for (int y = 0; y < inner.height(); ++y) {
        const QColor c = bandColour(bandOfRow(y, inner.height()), hover_, pressedLook_);
        painter.fillRect(inner.left(), inner.top() + y, inner.width(), 1, c);
    }

    if (hover_ || focused_) {
        const auto pens = edgePens(hover_, focused_);
        painter.save();
        // Keeps the two and three pixel wide pens off the outermost ring, where the outline lies.
        painter.setClipRect(item.adjusted(1, 1, -1, -1));
        const QPoint tl = inner.topLeft();
        const QPoint br = inner.bottomRight();
        auto line = [&](const EdgePen& pen, QPoint a, QPoint b) {
            painter.setPen(QPen(pen.colour, pen.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(a, b);
        };
        line(pens[0], QPoint(tl.x(), br.y()), QPoint(tl.x(), tl.y() + 1));
        line(pens[1], QPoint(br.x(), br.y()), QPoint(br.x(), tl.y()));
        line(pens[2], QPoint(tl.x() - 1, tl.y()), QPoint(br.x(), tl.y()));
        line(pens[3], QPoint(tl.x(), br.y()), QPoint(br.x(), br.y()));
        painter.restore();
    }

    const QRect textRect = isDown() ? inner.translated(1, 1) : inner;
    painter.setFont(font());
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Light));
        // The light copy goes first, so the dark text drawn last stays whole.
        painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(textRect, Qt::AlignCenter, text());
}

void GradientButton::enterEvent(QEnterEvent* event)
{
    tracking_ = true;
    if (!hover_) {
        hover_ = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void GradientButton::leaveEvent(QEvent* event)
{
    tracking_ = false;
    if (hover_) {
        hover_ = false;
        update();
    }
    QPushButton::leaveEvent(event);
}

} // namespace mocheng::ui
