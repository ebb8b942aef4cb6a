#pragma once
// Replaces a top-level window's frame by one drawn from a theme: title bar, borders,
// caption buttons and, where the theme asks, an outline that follows its pictures.
// It watches the window's events through an event filter and leaves everything alone
// while no theme is loaded.

#include "ui/controls/skin_painter.h"
#include "ui/controls/skin_theme.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class QMenu;
class QMouseEvent;

namespace mocheng::ui {

class SkinFrame : public QObject {
    Q_OBJECT
public:
    explicit SkinFrame(QObject* parent = nullptr);
    ~SkinFrame() override;

    // Reads the theme `fileName` from `directory` (the working directory by default).
    bool loadTheme(const QString& fileName, const QString& directory = {});
    bool isLoaded() const { return theme_.has_value(); }
    const SkinTheme& theme() const { return *theme_; }

    // Takes over the frame of `window`: remembers whether it is resizable and has
    // minimise and maximise boxes, drops its system frame and makes room for the skin's.
    // Does nothing without a theme.
    void attach(QWidget* window);
    void detach();
    QWidget* window() const { return window_; }

    enum class SizeState {
        Normal = 0,
        Maximized = 1,
        Minimized = 2
    };
    SizeState sizeState() const { return sizeState_; }
    SkinZone hoverZone() const { return hover_; }
    SkinZone pressedZone() const { return pressed_; }
    bool isActive() const { return active_; }
    const SkinWindowState& windowState() const { return state_; }

    void maximize();
    void restore();
    void minimize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Seams for the platform's own moving and sizing; tests override them.
    virtual void startSystemMove();
    virtual void startSystemResize(Qt::Edges edges);
    virtual void showSystemMenu(QPoint globalPosition);

private:
    SkinPaintState paintState() const;
    void paintFrame();
    void updateOutline();
    void mouseMove(QMouseEvent* event);
    bool mousePress(QMouseEvent* event);
    bool mouseRelease(QMouseEvent* event);
    bool mouseDoubleClick(QMouseEvent* event);
    SkinZone zoneAt(QPoint position) const;
    void setHover(SkinZone zone);
    void clearCodes();

    std::optional<SkinTheme> theme_;
    QPointer<QWidget> window_;
    SkinWindowState state_;
    QMargins oldMargins_;
    Qt::WindowFlags oldFlags_;
    bool active_ = false;
    SkinZone hover_ = SkinZone::None;
    SkinZone pressed_ = SkinZone::None;
    SkinZone downZone_ = SkinZone::None; // where the left button went down, for clicks
    SizeState sizeState_ = SizeState::Normal;
    SizeState stateBeforeMinimize_ = SizeState::Normal;
    QRect normalGeometry_;
};

} // namespace mocheng::ui
