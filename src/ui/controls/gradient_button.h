#pragma once
// The command button of the dialogs: a rounded outline filled with a 64-band vertical
// gradient, edged in orange while the mouse is over it and in blue while it has the focus.

#include <QColor>
#include <QPushButton>

#include <array>

namespace mocheng::ui {

class GradientButton : public QPushButton {
    Q_OBJECT
public:
    explicit GradientButton(QWidget* parent = nullptr);
    explicit GradientButton(const QString& text, QWidget* parent = nullptr);

    bool isHovered() const { return hover_; }

    static constexpr int kBands = 64;
    // Band of row `y` of a gradient `height` rows high; rows past the end take band 63.
    static int bandOfRow(int y, int height);
    static QColor bandColour(int band, bool hover, bool pressedLook);

    struct EdgePen {
        QColor colour;
        int width;
    };
    // Left, right, top and bottom edge pens: orange with the mouse over the button or
    // without the focus, blue for the focus.
    static std::array<EdgePen, 4> edgePens(bool hover, bool focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintButton(QPainter& painter);

    bool hover_ = false;
    bool tracking_ = false;
    bool focused_ = false;
    bool pressedLook_ = false;
};

} // namespace mocheng::ui
