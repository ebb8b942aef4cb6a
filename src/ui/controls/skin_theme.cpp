/*
 * Reads a window skin from an ini file and its bitmaps, then answers where the frame's parts lie.
 * SkinTheme::load sets defaults, lets the file override them, and gives up as soon as a frame
 * piece or caption button bitmap is unavailable. The border sizes, splits and button places it
 * stores are what skinHitTest and the button methods work from, so they need a loaded theme.
 * Numbers from the file are bounded while loading, before any geometry uses them.
 */
#include "ui/controls/skin_theme.h"

#include "update/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>

namespace mocheng::ui {

namespace {

using update::IniFile;

constexpr std::string_view kPersonality = "Personality";
constexpr std::string_view kColours = "Colours";

QString textOf(const IniFile& ini, std::string_view section, std::string_view key)
{
    const std::string_view v = ini.text(section, key);
    return QString::fromLocal8Bit(v.data(), static_cast<qsizetype>(v.size()));
}

// A missing or unreadable bitmap comes back as a null image, which callers test for. Converting to
// ARGB32 gives later pixel reads one layout, whatever depth the file had.
QImage loadImage(const QDir& dir, const QString& name)
{
    QImage image(dir.filePath(name));
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Places and shifts in a window. A hand-edited theme may say anything; beyond this no
// window reaches, and the rectangle arithmetic stays far from overflowing.
constexpr int kMaxCoordinate = 1 << 16;

// A theme names at most a few caption buttons; sections past the last one all read the
// same (no Action: the close button at 0, 0), so a huge ButtonCount needs no more passes.
constexpr int kMaxButtonSections = 64;

void readColour(const IniFile& ini, std::string_view key, QColor& colour)
{
    // An absent or malformed entry leaves the colour as it was, so the default must be assigned
    // before this call.
    if (auto c = parseSkinColour(textOf(ini, kColours, key))) colour = *c;
}

} // namespace

std::optional<QColor> parseSkinColour(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[ \\t]+"));
    // Runs of blanks and tabs count as one separator: " 0  128 255 " gives three parts, while "0
    // 128" gives two and is refused.
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3) return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255) return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

SkinSplits skinSplits(int length, int first, int fromEnd)
{
    // The numbers come from a theme file that may be edited by hand: none may overflow
    // here (the painter clamps both splits to the piece).
    first = std::min(first, INT_MAX - 1);
    // A piece 100 long with first 30 and fromEnd 20 splits at 30 and 80. With fromEnd 80 the
    // second split would be 20, before the first, so it becomes 31 and the middle segment keeps
    // one pixel to repeat.
    const long long second = static_cast<long long>(length) - fromEnd;
    return {first, second <= first ? first + 1 : static_cast<int>(second)};
}

std::optional<SkinTheme> SkinTheme::load(const QString& directory, const QString& fileName, const QPalette& system)
{
    const QDir dir(directory);
    QFile file(dir.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    const IniFile ini = IniFile::parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));

    SkinTheme t;
    // These defaults have to precede the readColour calls below, which replace only the colours
    // that the file gives properly.
    t.titleText = t.inactiveTitleText = system.color(QPalette::HighlightedText);
    t.buttonFace = t.buttonHilight = t.buttonFocus = system.color(QPalette::Button);
    t.buttonText = system.color(QPalette::ButtonText);

    // Backslashes become slashes first so that fileName() strips the folders on every platform:
    // "skins\a\dlg.bmp" becomes "dlg.bmp". This bitmap is optional, and a failed load leaves it
    // null without rejecting the theme.
    t.dialogBitmapName = QFileInfo(textOf(ini, kPersonality, "DialogBmp").replace(u'\\', u'/')).fileName();
    if (!t.dialogBitmapName.isEmpty()) t.dialogBitmap = loadImage(dir, t.dialogBitmapName);

    // The four pieces come from fixed file names; the keys only say that they exist.
    struct Piece {
        std::string_view key;
        const char* file;
        QImage* image;
    };
    const Piece pieces[] = {{"Top", "top.bmp", &t.top},
                            {"Left", "left.bmp", &t.left},
                            {"Right", "right.bmp", &t.right},
                            {"Bottom", "bottom.bmp", &t.bottom}};
    for (const Piece& piece : pieces) {
        if (ini.text(kPersonality, piece.key).empty()) return std::nullopt;
        *piece.image = loadImage(dir, QString::fromLatin1(piece.file));
        if (piece.image->isNull()) return std::nullopt;
    }
    // Top and bottom pieces stack their two halves, left and right pieces set them side by side. A
    // top bitmap 60 pixels high therefore gives a caption of 30.
    t.captionHeight = t.top.height() / 2;
    t.leftWidth = t.left.width() / 2;
    t.rightWidth = t.right.width() / 2;
    t.bottomHeight = t.bottom.height() / 2;

    auto integer = [&](std::string_view section, std::string_view key, int missing) {
        return ini.integer(section, key, missing);
    };
    // Each piece is split along its long side: width for top and bottom, height for left and
    // right, although every key name says Height.
    t.topSplits =
        skinSplits(t.top.width(), integer(kPersonality, "TopTopHeight", 0), integer(kPersonality, "TopBotHeight", 0));
    t.leftSplits = skinSplits(t.left.height(), integer(kPersonality, "LeftTopHeight", 0),
                              integer(kPersonality, "LeftBotHeight", 0));
    t.rightSplits = skinSplits(t.right.height(), integer(kPersonality, "RightTopHeight", 0),
                               integer(kPersonality, "RightBotHeight", 0));
    t.bottomSplits = skinSplits(t.bottom.width(), integer(kPersonality, "BottomTopHeight", 0),
                                integer(kPersonality, "BottomBotHeight", 0));

    auto coordinate = [&](std::string_view section, std::string_view key) {
        return std::min(integer(section, key, 0), kMaxCoordinate);
    };
    // A missing, zero or negative count runs no pass, leaving all four caption buttons unloaded;
    // the theme still loads.
    const int buttonCount = std::min(integer(kPersonality, "ButtonCount", 0), kMaxButtonSections);
    t.buttonImageCount = integer(kPersonality, "ButtonImgCount", 3);
    // buttonRect and buttonImage divide by this count, so it has to stay positive.
    if (t.buttonImageCount <= 0) t.buttonImageCount = 3; // a strip of no images cannot be cut
    for (int i = 0; i < buttonCount; ++i) {
        const std::string section = "Button" + std::to_string(i);
        SkinCaptionButton* target = nullptr;
        const char* bitmap = nullptr;
        switch (integer(section, "Action", 0)) {
        case 0:
            target = &t.close;
            bitmap = "close.bmp";
            break;
        case 1:
            // Maximize and restore share Action 1, so the order of the sections decides: the first
            // fills maximize, any later one fills restore. The test works because a strip that
            // failed to load has already ended the whole load.
            if (!t.maximize.loaded()) {
                target = &t.maximize;
                bitmap = "max.bmp";
            } else {
                target = &t.restore;
                bitmap = "restore.bmp";
            }
            break;
        case 2:
            target = &t.minimize;
            bitmap = "min.bmp";
            break;
        default: continue;
        }
        target->strip = loadImage(dir, QString::fromLatin1(bitmap));
        if (target->strip.isNull()) return std::nullopt;
        target->xCoord = coordinate(section, "XCoord");
        target->yCoord = coordinate(section, "YCoord");
    }

    t.textShift = coordinate(kPersonality, "TextShift");
    t.textShiftVert = coordinate(kPersonality, "TextShiftVert");
    readColour(ini, "TitleText", t.titleText);
    readColour(ini, "InactiveTitleText", t.inactiveTitleText);
    t.usesTransparency = integer(kPersonality, "UsesTran", 0) != 0;
    // Without UsesTran the TransColor entry is ignored and the built-in 255, 0, 255 stays.
    if (t.usesTransparency) readColour(ini, "TransColor", t.transparent);
    readColour(ini, "BarColor", t.bar);
    readColour(ini, "MenuColor", t.menu);
    readColour(ini, "ButtonFace", t.buttonFace);
    readColour(ini, "ButtonText", t.buttonText);
    readColour(ini, "ButtonHilight", t.buttonHilight);
    readColour(ini, "ButtonFocus", t.buttonFocus);
    return t;
}

// In a window 800 wide, a button with xCoord 30 and a strip of three images 54 wide gets x 770 and
// width 18. A button that is not loaded gets an empty rectangle, which contains no point, so
// skinHitTest can call this without checking first.
QRect SkinTheme::buttonRect(const SkinCaptionButton& button, int windowWidth) const
{
    if (!button.loaded()) return {};
    return QRect(windowWidth - button.xCoord, button.yCoord, button.strip.width() / buttonImageCount,
                 button.strip.height());
}

// Cuts out one image, using the same width as buttonRect. A state outside the strip takes the
// nearest image: state 5 of three images gives index 2.
QImage SkinTheme::buttonImage(const SkinCaptionButton& button, int state) const
{
    if (!button.loaded()) return {};
    const int w = button.strip.width() / buttonImageCount;
    const int index = std::clamp(state, 0, buttonImageCount - 1);
    return button.strip.copy(index * w, 0, w, button.strip.height());
}

SkinZone skinHitTest(const SkinTheme& t, QSize window, QPoint p, const SkinWindowState& state)
{
    const int w = window.width();
    const int h = window.height();
    const int x = p.x();
    const int y = p.y();
    // The caption buttons are tested first because they may overlap the sizing zones and the title
    // bar, which would otherwise take their clicks.
    if (t.buttonRect(t.close, w).contains(p)) return SkinZone::CloseButton;
    if (state.hasMinimize && t.buttonRect(t.minimize, w).contains(p)) return SkinZone::MinimizeButton;
    if (state.hasMaximize) {
        // A maximized window uses the restore button's place, or the maximize button's when the
        // theme has no restore strip. Both report MaximizeButton, so the caller decides by the
        // window state.
        const SkinCaptionButton& b = state.maximized && t.restore.loaded() ? t.restore : t.maximize;
        if (t.buttonRect(b, w).contains(p)) return SkinZone::MaximizeButton;
    }
    if (QRect(t.leftWidth, kSkinIconTop, kSkinIconSize, kSkinIconSize).contains(p)) return SkinZone::SystemMenu;
    if (state.resizable && !state.maximized) {
        const bool left = x < t.leftWidth;
        const bool right = x >= w - t.rightWidth;
        // Corners come before the plain sides, since a corner point also satisfies the left or
        // right test. The upper corners reach down the whole caption: with leftWidth 4 and
        // captionHeight 30, the point (2, 20) is TopLeft, not Left.
        if (left && y < t.captionHeight) return SkinZone::TopLeft;
        if (right && y < t.captionHeight) return SkinZone::TopRight;
        if (left && y >= h - t.bottomHeight) return SkinZone::BottomLeft;
        if (right && y >= h - t.bottomHeight) return SkinZone::BottomRight;
        if (left) return SkinZone::Left;
        if (right) return SkinZone::Right;
        if (y >= h - t.bottomHeight) return SkinZone::Bottom;
        // The top sizing strip is as thick as the bottom border, not as the caption, which leaves
        // the rest of the title bar for dragging.
        if (y < t.bottomHeight) return SkinZone::Top;
    }
    if (x >= t.leftWidth && x < w - t.rightWidth && y >= kSkinIconTop && y < t.captionHeight) return SkinZone::Caption;
    return SkinZone::Client;
}

} // namespace mocheng::ui
