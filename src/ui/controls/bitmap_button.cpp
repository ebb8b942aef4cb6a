/*
 * Paints a button from one image per state, picked anew at each paint from the enabled, down and
 * hover states, with an optional label on top. A state's image is held either decoded in images_
 * or as a number in pending_, and drawImage() turns the second into the first. Hover is tracked
 * here: the mouse and focus handlers go through setHover(), which asks for a repaint only on a
 * change.
 */
#include "ui/controls/bitmap_button.h"

#include "ui/controls/bitmap_store.h"
#include "ui/controls/disabled_look.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace mocheng::ui {

// Without tracking, moves arrive only while a mouse button is held, and mouseMoveEvent() could not
// restore a hover state lost with the focus.
BitmapButton::BitmapButton(QWidget* parent) : QAbstractButton(parent) { setMouseTracking(true); }

bool BitmapButton::setBitmaps(int normal, int pressed, int over, int disabled)
{
    // The normal image gives the size and is drawn at once; the others are only checked
    // here and decoded the first time they are drawn.
    std::array<QPixmap, 4> loaded;
    // Slot 0 stays 0 because the normal image is decoded right away. Numbers 204, 205, 0, 207
    // leave {0, 205, 0, 207} here.
    std::array<int, 4> pending = {0, pressed, over, disabled};
    bool ok = true;
    if (normal != 0) {
        loaded[Normal] = loadBitmap(normal);
        ok = !loaded[Normal].isNull();
    }
    for (std::size_t i = 1; ok && i < pending.size(); ++i)
        if (pending[i] != 0 && !bitmapReadable(pending[i])) ok = false;
    if (!ok) {
        loaded = {};
        pending = {};
    }
    // Both arrays are replaced together, also on failure, so no image of an earlier set survives.
    images_ = loaded;
    pending_ = pending;
    updateGeometry();
    update();
    return ok;
}

bool BitmapButton::setImages(const QPixmap& normal, const QPixmap& pressed, const QPixmap& over,
                             const QPixmap& disabled)
{
    images_ = {normal, pressed, over, disabled};
    // A number left from setBitmaps() would make drawImage() overwrite the new picture.
    pending_ = {};
    updateGeometry();
    update();
    return true;
}

void BitmapButton::setTextColours(const QColor& normal, const QColor& pressed, const QColor& over, bool repaint)
{
    normalColour_ = normal;
    pressedColour_ = pressed;
    overColour_ = over;
    if (repaint) update();
}

// A value outside 0 to 2 is refused and the old alignment stays.
bool BitmapButton::setAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2) return false;
    if (alignment_ != alignment) {
        alignment_ = alignment;
        update();
    }
    return true;
}

BitmapButton& BitmapButton::setDrawText(bool on, bool repaint)
{
    if (drawText_ == on) return *this;
    drawText_ = on;
    if (repaint) update();
    return *this;
}

BitmapButton& BitmapButton::setEmbossDisabled(bool on, bool repaint)
{
    if (embossDisabled_ == on) return *this;
    embossDisabled_ = on;
    if (repaint) update();
    return *this;
}

BitmapButton& BitmapButton::setBold(bool on, bool repaint)
{
    QFont f = font();
    if (f.bold() == on) return *this;
    f.setWeight(on ? QFont::Bold : QFont::Normal);
    setFont(f);
    if (repaint) update();
    return *this;
}

BitmapButton& BitmapButton::setFontSize(int pointSize, bool repaint)
{
    QFont f = font();
    // A font sized in pixels reports a point size of -1, so any positive size counts as a change.
    if (pointSize <= 0 || f.pointSize() == pointSize) return *this;
    f.setPointSize(pointSize);
    setFont(f);
    if (repaint) update();
    return *this;
}

BitmapButton& BitmapButton::setFaceName(const QString& face, bool repaint)
{
    QFont f = font();
    QStringList families = f.families();
    if (!families.isEmpty() && families.front() == face) return *this;
    // The face moves to the front without a duplicate and the others stay as fallbacks: asking {A,
    // B} for B gives {B, A}.
    families.removeAll(face);
    families.prepend(face);
    f.setFamilies(families);
    setFont(f);
    if (repaint) update();
    return *this;
}

// Without a normal image the present size is the hint. The size is in device-independent pixels:
// an image 200 wide at ratio 2 gives 100.
QSize BitmapButton::sizeHint() const
{
    return images_[Normal].isNull() ? size() : images_[Normal].deviceIndependentSize().toSize();
}

// Disabled wins over pressed, and pressed over hover. Without a normal image nothing is chosen,
// even if others are present. A pressed button with only normal and over images gets the normal
// one shifted, not the over image.
BitmapButton::ImageChoice BitmapButton::chooseImage(bool disabled, bool pressed, bool over,
                                                    const std::array<bool, 4>& present)
{
    if (!present[Normal]) return {};
    if (disabled) return present[Disabled] ? ImageChoice{Disabled} : ImageChoice{Normal, false, true};
    if (pressed) return present[Pressed] ? ImageChoice{Pressed} : ImageChoice{Normal, true, false};
    if (over && present[Over]) return {Over};
    return {Normal};
}

// With a button of 100 by 30 and text of 40 by 16, the free width is 60, so left is 12, 48 or 30
// for alignments 0, 1 and 2. Top is 14 / 2 - 1 = 6, and pressing moves the corner by a further (1,
// 1).
QPoint BitmapButton::textOrigin(QSize button, QSize text, int alignment, bool pressed)
{
    const int freeWidth = button.width() - text.width();
    int left = freeWidth / 2;
    if (alignment == 0)
        left = freeWidth / 5;
    else if (alignment == 1)
        left = freeWidth * 4 / 5;
    const int top = (button.height() - text.height()) / 2 - 1;
    QPoint origin(left, top);
    if (pressed) origin += kPressedOffset;
    return origin;
}

void BitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool disabled = !isEnabled();
    const bool pressed = isDown();
    const std::array<bool, 4> present = {hasImage(Normal), hasImage(Pressed), hasImage(Over), hasImage(Disabled)};
    drawImage(painter, chooseImage(disabled, pressed, hover_, present));
    if (drawText_ && !text().isEmpty()) drawLabel(painter, pressed);
}

void BitmapButton::drawImage(QPainter& painter, const ImageChoice& choice)
{
    if (choice.index < 0) return;
    const auto index = static_cast<std::size_t>(choice.index);
    if (pending_[index] != 0) {
        images_[index] = loadBitmap(pending_[index]);
        // Clearing the number means each state is decoded at most once per setBitmaps() call.
        pending_[index] = 0;
    }
    const QPixmap& image = images_[index];
    if (choice.disabledLook) {
        painter.fillRect(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()), Qt::white);
        drawEmbossed(painter, QPoint(0, 0), inkMask(image), palette());
        return;
    }
    painter.drawPixmap(choice.shifted ? kPressedOffset : QPoint(0, 0), image);
}

void BitmapButton::drawLabel(QPainter& painter, bool pressed)
{
    // Measuring and drawing share these flags, so the text wraps the same way in both.
    constexpr int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    painter.setFont(font());
    const QSize box = painter.fontMetrics().boundingRect(rect(), flags, text()).size();
    const QRect textBox(textOrigin(size(), box, alignment_, pressed), box);
    if (!isEnabled() && embossDisabled_) {
        // The light copy, one pixel right and down, must come first so that the dark text lies
        // over it. With embossing off, a disabled label takes the ordinary colours below.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textBox.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(textBox, flags, text());
        return;
    }
    painter.setPen(pressed ? pressedColour_ : hover_ ? overColour_ : normalColour_);
    painter.drawText(textBox, flags, text());
}

void BitmapButton::setHover(bool on)
{
    if (hover_ == on) return;
    hover_ = on;
    update();
}

void BitmapButton::mouseMoveEvent(QMouseEvent* event)
{
    // A drag that started elsewhere does not light the button up.
    if (!hover_ && (event->buttons() & Qt::LeftButton)) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // While the button is held after a press inside, moves keep arriving from beyond the edge;
    // this test turns hover off there and on again when the pointer returns.
    setHover(rect().contains(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void BitmapButton::enterEvent(QEnterEvent* event)
{
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) setHover(true);
    QAbstractButton::enterEvent(event);
}

void BitmapButton::leaveEvent(QEvent* event)
{
    setHover(false);
    QAbstractButton::leaveEvent(event);
}

// Hover ends with the focus even if the pointer is still inside; the next move without the left
// button brings it back.
void BitmapButton::focusOutEvent(QFocusEvent* event)
{
    setHover(false);
    QAbstractButton::focusOutEvent(event);
}

} // namespace mocheng::ui
