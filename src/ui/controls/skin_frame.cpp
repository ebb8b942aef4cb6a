/*
 * Gives a top-level window a drawn frame and plays the part of its title bar and borders. attach
 * changes the window's flags and margins and installs this object as its event filter. From then
 * on eventFilter leads the work: paint events draw the frame picture, and mouse events are matched
 * to a zone and become hover, moving, sizing, menu or button actions. sizeState_ steers maximize,
 * restore and minimize, while state_ carries what the painter and the hit test need. A theme must
 * be loaded before attach.
 */
#include "ui/controls/skin_frame.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace mocheng::ui {

namespace {

// Relies on the sizing zones lying together in SkinZone, from Left to BottomRight.
bool isSizingZone(SkinZone z) { return z >= SkinZone::Left && z <= SkinZone::BottomRight; }

Qt::Edges edgesOf(SkinZone z)
{
    switch (z) {
    case SkinZone::Left: return Qt::LeftEdge;
    case SkinZone::Right: return Qt::RightEdge;
    case SkinZone::Top: return Qt::TopEdge;
    case SkinZone::Bottom: return Qt::BottomEdge;
    case SkinZone::TopLeft: return Qt::TopEdge | Qt::LeftEdge;
    case SkinZone::TopRight: return Qt::TopEdge | Qt::RightEdge;
    case SkinZone::BottomLeft: return Qt::BottomEdge | Qt::LeftEdge;
    case SkinZone::BottomRight: return Qt::BottomEdge | Qt::RightEdge;
    default: return {};
    }
}

} // namespace

SkinFrame::SkinFrame(QObject* parent) : QObject(parent) {}

// The frame is often a child of its window and dies inside the window's destructor,
// when restoring flags would touch a half-destroyed widget; Qt drops the event filter
// of a deleted object by itself.
SkinFrame::~SkinFrame() = default;

bool SkinFrame::loadTheme(const QString& fileName, const QString& directory)
{
    // A new theme replaces the old one entirely, also when it cannot be read.
    theme_ = SkinTheme::load(directory.isEmpty() ? QDir::currentPath() : directory, fileName);
    // A window already attached changes its look at once. If the load failed, theme_ is empty:
    // updateOutline clears the mask and eventFilter passes everything on.
    if (window_) {
        updateOutline();
        window_->update();
    }
    return theme_.has_value();
}

void SkinFrame::attach(QWidget* window)
{
    if (!theme_ || !window) return;
    // Gives the previous window its flags and margins back. Attaching the same window again
    // therefore reads its original values below and does not add the theme's margins twice.
    detach();
    window_ = window;
    // An activated layout has applied its size limits, so the minimum and maximum compared below
    // are current. Equal limits mean a window of fixed size.
    if (QLayout* layout = window->layout()) layout->activate();
    const Qt::WindowFlags flags = window->windowFlags();
    state_.resizable = window->minimumSize() != window->maximumSize();
    state_.hasMinimize = flags.testFlag(Qt::WindowMinimizeButtonHint);
    state_.hasMaximize = flags.testFlag(Qt::WindowMaximizeButtonHint);
    state_.maximized = false;
    sizeState_ = SizeState::Normal;

    oldFlags_ = flags;
    // Changing the flags hides a window, so its visibility is noted first and show() brings it
    // back at the end.
    const bool visible = window->isVisible();
    window->setWindowFlags((flags | Qt::FramelessWindowHint) &
                           ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    oldMargins_ = window->contentsMargins();
    window->setContentsMargins(oldMargins_ + theme_->clientMargins());
    // The minimum leaves room for both side borders and the two unrepeated ends of the title bar.
    // With borders of 4 and 4, splits at 30 and 70 and a top picture 100 wide, that is 4 + 4 + 30
    // + 30 = 68 pixels.
    if (state_.resizable) {
        const QSize frameMinimum(theme_->leftWidth + theme_->rightWidth + theme_->topSplits.first +
                                     (theme_->top.width() - theme_->topSplits.second),
                                 theme_->captionHeight + theme_->bottomHeight);
        window->setMinimumSize(window->minimumSize().expandedTo(frameMinimum));
    }
    // Without tracking, moves would arrive only while a button is held and the hover zone would
    // not follow the mouse.
    window->setMouseTracking(true);
    window->installEventFilter(this);
    active_ = window->isActiveWindow();
    updateOutline();
    if (visible) window->show();
    window->update();
}

void SkinFrame::detach()
{
    if (!window_) return;
    QWidget* window = window_;
    window_.clear();
    window->removeEventFilter(this);
    window->clearMask();
    window->setContentsMargins(oldMargins_);
    // Read before the flags change, which hides the window.
    const bool visible = window->isVisible();
    window->setWindowFlags(oldFlags_);
    if (visible) window->show();
}

// Needs an attached window, as the title and icon are read from it without a test.
SkinPaintState SkinFrame::paintState() const
{
    SkinPaintState s;
    s.active = active_;
    s.hover = hover_;
    s.pressed = pressed_;
    s.window = state_;
    s.title = window_->windowTitle();
    s.icon = window_->windowIcon();
    return s;
}

void SkinFrame::paintFrame()
{
    QPainter painter(window_);
    painter.drawImage(0, 0, renderSkinFrame(*theme_, window_->size(), paintState()));
}

void SkinFrame::updateOutline()
{
    if (!window_) return;
    // A mask left by an earlier theme has to go when the present one is a plain rectangle.
    if (!theme_ || !theme_->usesTransparency) {
        window_->clearMask();
        return;
    }
    // The outline follows the finished picture, so the frame is rendered here as well as for
    // painting.
    window_->setMask(skinOutline(*theme_, renderSkinFrame(*theme_, window_->size(), paintState())));
}

SkinZone SkinFrame::zoneAt(QPoint position) const { return skinHitTest(*theme_, window_->size(), position, state_); }

// Each mouse move clears pressed_ but leaves downZone_ alone, so moving a little between press and
// release does not lose a click.
void SkinFrame::setHover(SkinZone zone)
{
    pressed_ = SkinZone::None;
    if (hover_ == zone) return;
    hover_ = zone;
    window_->update();
}

void SkinFrame::clearCodes()
{
    hover_ = pressed_ = SkinZone::None;
    if (window_) window_->update();
}

bool SkinFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || !theme_) return false;
    switch (event->type()) {
    // Returning false lets the window's own painting follow, on top of the frame picture.
    case QEvent::Paint: paintFrame(); return false;
    case QEvent::Resize:
        // The mask fits one window size only and is rebuilt before the repaint.
        updateOutline();
        window_->update();
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        active_ = event->type() == QEvent::WindowActivate;
        window_->update();
        return false;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange: window_->update(); return false;
    // mouseMove has just updated hover_, so the window itself sees only moves over its client
    // area.
    case QEvent::MouseMove: mouseMove(static_cast<QMouseEvent*>(event)); return hover_ != SkinZone::Client;
    case QEvent::MouseButtonPress: return mousePress(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease: return mouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick: return mouseDoubleClick(static_cast<QMouseEvent*>(event));
    case QEvent::Leave: setHover(SkinZone::None); return false;
    default: return false;
    }
}

void SkinFrame::mouseMove(QMouseEvent* event) { setHover(zoneAt(event->position().toPoint())); }

// Presses outside the client area are consumed whatever the button; only client presses return
// false and reach the window.
bool SkinFrame::mousePress(QMouseEvent* event)
{
    const SkinZone zone = zoneAt(event->position().toPoint());
    if (zone == SkinZone::Client) return false;
    if (event->button() == Qt::RightButton) {
        if (zone == SkinZone::Caption) showSystemMenu(event->globalPosition().toPoint());
        return true;
    }
    if (event->button() != Qt::LeftButton) return true;
    pressed_ = hover_ = downZone_ = zone;
    window_->update();
    // A maximized window is not moved by its caption, but the press still counts as handled.
    if (isSizingZone(zone))
        startSystemResize(edgesOf(zone));
    else if (zone == SkinZone::Caption && sizeState_ != SizeState::Maximized)
        startSystemMove();
    else if (zone == SkinZone::SystemMenu)
        showSystemMenu(event->globalPosition().toPoint());
    return true;
}

bool SkinFrame::mouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return zoneAt(event->position().toPoint()) != SkinZone::Client;
    const SkinZone zone = zoneAt(event->position().toPoint());
    // A caption button acts when the button went down on it too, as push buttons do.
    const bool click = zone == downZone_;
    // Cleared before the returns below, so a press on a button that is released elsewhere cannot
    // turn a later release into a click.
    downZone_ = SkinZone::None;
    if (zone == SkinZone::Client) return false;
    if (!click) return true;
    if (zone == SkinZone::CloseButton) {
        // The codes are cleared before the action here, so nothing of the frame is used once
        // close() has run.
        clearCodes();
        window_->close();
    } else if (zone == SkinZone::MinimizeButton) {
        minimize();
        clearCodes();
    } else if (zone == SkinZone::MaximizeButton) {
        if (sizeState_ == SizeState::Maximized)
            restore();
        else
            maximize();
        clearCodes();
    }
    return true;
}

bool SkinFrame::mouseDoubleClick(QMouseEvent* event)
{
    const SkinZone zone = zoneAt(event->position().toPoint());
    if (zone == SkinZone::Client) return false;
    // The test is on resizable, not on hasMaximize: a window of fixed size ignores the double
    // click, which is consumed all the same.
    if (zone == SkinZone::Caption && state_.resizable) {
        if (sizeState_ == SizeState::Maximized)
            restore();
        else
            maximize();
        clearCodes();
    }
    return true;
}

void SkinFrame::maximize()
{
    if (!window_ || sizeState_ == SizeState::Maximized) return;
    // Saved before the geometry changes, as restore() goes back to exactly this rectangle.
    normalGeometry_ = window_->geometry();
    if (QScreen* screen = window_->screen()) window_->setGeometry(screen->availableGeometry());
    sizeState_ = SizeState::Maximized;
    state_.maximized = true;
    // The resize may already have rebuilt the outline with the old state; this one is rendered
    // with maximized set.
    updateOutline();
}

// Undoes one step at a time: a window maximized and then minimized returns to Maximized first, and
// a second call brings back normalGeometry_.
void SkinFrame::restore()
{
    if (!window_) return;
    if (sizeState_ == SizeState::Maximized) {
        window_->setGeometry(normalGeometry_);
        sizeState_ = SizeState::Normal;
        state_.maximized = false;
        updateOutline();
    } else if (sizeState_ == SizeState::Minimized) {
        window_->showNormal();
        sizeState_ = stateBeforeMinimize_;
    }
}

void SkinFrame::minimize()
{
    if (!window_ || sizeState_ == SizeState::Minimized) return;
    stateBeforeMinimize_ = sizeState_;
    window_->showMinimized();
    sizeState_ = SizeState::Minimized;
}

void SkinFrame::startSystemMove()
{
    // There is no handle until the native window exists; the request is then dropped.
    if (QWindow* handle = window_->windowHandle()) handle->startSystemMove();
}

void SkinFrame::startSystemResize(Qt::Edges edges)
{
    if (QWindow* handle = window_->windowHandle()) handle->startSystemResize(edges);
}

void SkinFrame::showSystemMenu(QPoint globalPosition)
{
    QMenu menu(window_);
    const bool maximized = sizeState_ == SizeState::Maximized;
    QAction* restoreAction = menu.addAction(QStringLiteral("还原(&R)"), this, &SkinFrame::restore);
    restoreAction->setEnabled(sizeState_ != SizeState::Normal);
    QAction* moveAction = menu.addAction(QStringLiteral("移动(&M)"), this, &SkinFrame::startSystemMove);
    moveAction->setEnabled(!maximized);
    QAction* minimizeAction = menu.addAction(QStringLiteral("最小化(&N)"), this, &SkinFrame::minimize);
    minimizeAction->setEnabled(state_.hasMinimize);
    QAction* maximizeAction = menu.addAction(QStringLiteral("最大化(&X)"), this, &SkinFrame::maximize);
    maximizeAction->setEnabled(state_.hasMaximize && !maximized);
    menu.addSeparator();
    // The guarded pointer turns null if the window is destroyed, which the action tests before
    // closing.
    QPointer<QWidget> window = window_;
    menu.addAction(QStringLiteral("关闭(&C)\tAlt+F4"), this, [window] {
        if (window) window->close();
    });
    // Blocks until the menu closes, so its local actions live long enough to be chosen.
    menu.exec(globalPosition);
}

} // namespace mocheng::ui
