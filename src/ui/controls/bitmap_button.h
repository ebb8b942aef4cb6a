#pragma once
// A push button drawn from up to four bitmaps (normal, pressed, mouse over, disabled)
// with, where asked, its text over the image. Used for the main window's page buttons,
// minimise and close, and for its title line. Clicks reach the parent as usual.

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

#include <array>

namespace mocheng::ui {

class BitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    enum ImageIndex {
        Normal = 0,
        Pressed = 1,
        Over = 2,
        Disabled = 3
    };

    explicit BitmapButton(QWidget* parent = nullptr);

    // Bitmap numbers in the order normal, pressed, over, disabled; 0 = none. When a
    // named bitmap cannot be loaded, all images are released and false is returned.
    bool setBitmaps(int normal, int pressed = 0, int over = 0, int disabled = 0);
    bool setImages(const QPixmap& normal, const QPixmap& pressed = {}, const QPixmap& over = {},
                   const QPixmap& disabled = {});
    bool hasImage(ImageIndex index) const { return !images_[index].isNull() || pending_[index] != 0; }

    void setTextColours(const QColor& normal, const QColor& pressed, const QColor& over, bool repaint = true);
    // 0: text box after one fifth of the free width, 1: four fifths, 2: centred.
    bool setAlignment(int alignment);
    int alignment() const { return alignment_; }

    BitmapButton& setDrawText(bool on, bool repaint = true);
    BitmapButton& setEmbossDisabled(bool on, bool repaint = true);
    BitmapButton& setBold(bool on, bool repaint = true);
    BitmapButton& setFontSize(int pointSize, bool repaint = true);
    BitmapButton& setFaceName(const QString& face, bool repaint = true);

    bool isHovered() const { return hover_; }
    bool drawsText() const { return drawText_; }
    bool embossesDisabled() const { return embossDisabled_; }

    QSize sizeHint() const override;

    // Which image a state shows: `index` −1 for none; `shifted` moves it by the pressed
    // offset, `disabledLook` draws it greyed (a disabled button without image 3).
    struct ImageChoice {
        int index = -1;
        bool shifted = false;
        bool disabledLook = false;
    };
    static ImageChoice chooseImage(bool disabled, bool pressed, bool over, const std::array<bool, 4>& present);
    // Top-left corner of the text box of size `text` in a button of size `button`.
    static QPoint textOrigin(QSize button, QSize text, int alignment, bool pressed);

    static constexpr QPoint kPressedOffset{1, 1};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHover(bool on);
    void drawImage(QPainter& painter, const ImageChoice& choice);
    void drawLabel(QPainter& painter, bool pressed);

    std::array<QPixmap, 4> images_;
    // Bitmap numbers of the states not drawn yet: decoded when first shown.
    std::array<int, 4> pending_{};
    QColor normalColour_ = Qt::black;
    QColor pressedColour_ = Qt::black;
    QColor overColour_ = Qt::black;
    int alignment_ = 2;
    bool hover_ = false;
    bool drawText_ = false;
    bool embossDisabled_ = true;
};

} // namespace mocheng::ui
