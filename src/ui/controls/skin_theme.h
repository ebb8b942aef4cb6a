#pragma once
// A window skin read from a theme file ("theme2.ini") and the bitmaps it names: frame
// pieces with an active and an inactive half, caption buttons as strips of images, title
// colours and the transparent colour of the window outline. Also the frame's geometry:
// its client margins, caption button places and hit-test zones.

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPalette>
#include <QRect>
#include <QString>

#include <optional>

namespace mocheng::ui {

// Hit-test codes of the frame's zones, with the platform's numbers.
enum class SkinZone {
    None = 0,
    Client = 1,
    Caption = 2,
    SystemMenu = 3,
    MinimizeButton = 8,
    MaximizeButton = 9,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
    CloseButton = 20,
};

struct SkinSplits {
    int first = 0;
    int second = 0;
};

struct SkinCaptionButton {
    QImage strip;   // `imageCount` images side by side: normal, pressed, mouse over
    int xCoord = 0; // the left edge lies this far left of the window's right edge
    int yCoord = 0;
    bool loaded() const { return !strip.isNull(); }
};

struct SkinTheme {
    QImage top, left, right, bottom; // active half first, inactive half second
    SkinSplits topSplits, leftSplits, rightSplits, bottomSplits;
    int captionHeight = 0, leftWidth = 0, rightWidth = 0, bottomHeight = 0;

    QString dialogBitmapName; // read and kept; the frame does not draw it
    QImage dialogBitmap;

    SkinCaptionButton close, minimize, maximize, restore;
    int buttonImageCount = 3;

    int textShift = 0, textShiftVert = 0;
    bool usesTransparency = false;
    QColor titleText, inactiveTitleText;
    QColor transparent{255, 0, 255};
    QColor bar{207, 207, 207}, menu{207, 207, 207};
    QColor buttonFace, buttonText, buttonHilight, buttonFocus;

    // Reads `fileName` in `directory` and the fixed bitmap files beside it. No theme when
    // the file is missing, a frame piece is missing or does not load, or a caption
    // button's bitmap does not load. Colours not given take the defaults of `system`.
    static std::optional<SkinTheme> load(const QString& directory, const QString& fileName,
                                         const QPalette& system = QPalette());

    QMargins clientMargins() const { return {leftWidth, captionHeight, rightWidth, bottomHeight}; }

    // One strip image of a caption button, placed for a window `windowWidth` wide.
    QRect buttonRect(const SkinCaptionButton& button, int windowWidth) const;
    QImage buttonImage(const SkinCaptionButton& button, int state) const;
};

// Parses "r g b" (blanks or tabs between); nothing when it is not three numbers.
std::optional<QColor> parseSkinColour(const QString& text);

// The second split of a piece `length` long: length − fromEnd, at least first + 1.
SkinSplits skinSplits(int length, int first, int fromEnd);

struct SkinWindowState {
    bool resizable = false;
    bool hasMinimize = false;
    bool hasMaximize = false;
    bool maximized = false;
};

inline constexpr int kSkinIconSize = 16; // the platform's small-icon size
inline constexpr int kSkinIconTop = 5;

// The zone under `point` (relative to the window's top-left corner), in the order of the
// caption buttons, the icon, the sizing zones (resizable and not maximized only), the
// title bar, the client area.
SkinZone skinHitTest(const SkinTheme& theme, QSize window, QPoint point, const SkinWindowState& state);

} // namespace mocheng::ui
