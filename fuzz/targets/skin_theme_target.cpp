/*
 * Feeds arbitrary bytes to the skin theme reader as its ini file and checks the theme that comes
 * back. The bitmaps are copied once per process into a temporary directory, and each input
 * overwrites only the ini file there. A theme that loads must have usable margins, splits and
 * button images, and is then asked for button rectangles and hit tests.
 */
#include "targets.h"
#include "ui/controls/skin_theme.h"

#include <QDir>
#include <QFile>
#include <QPalette>
#include <QTemporaryDir>

#include <memory>

namespace mocheng::fuzz {
namespace {

const char* const kBitmaps[] = {"top.bmp", "left.bmp",    "right.bmp", "bottom.bmp",  "close.bmp",
                                "max.bmp", "restore.bmp", "min.bmp",   "about_bg.png"};

// One directory per process with our bitmaps; the theme file is rewritten for each input.
const QString& workDir(const std::string& themeDir) {
    // Both statics live until the process ends, when the directory is removed with its contents.
    // Copy results are not looked at, so a bitmap that cannot be copied is simply absent for the
    // reader.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        path = dir->path();
        const QDir source(QString::fromStdString(themeDir));
        for (const char* name : kBitmaps)
            QFile::copy(source.filePath(QLatin1String(name)), QDir(path).filePath(QLatin1String(name)));
    }
    return path;
}

} // namespace

void skinThemeTarget(std::string_view bytes, const std::string& themeDir) {
    const QString dir = workDir(themeDir);
    {
        // The inner block closes the file, and so flushes it, before load reads it.
        QFile ini(QDir(dir).filePath(QStringLiteral("theme2.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        ini.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const auto theme = ui::SkinTheme::load(dir, QStringLiteral("theme2.ini"), QPalette(Qt::gray));
    // Refusing the bytes is a valid outcome.
    if (!theme) return;

    const QMargins m = theme->clientMargins();
    check(m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0, "negative frame margins");
    check(theme->buttonImageCount > 0, "a caption button strip of no images");
    for (const ui::SkinSplits& s : {theme->topSplits, theme->leftSplits, theme->rightSplits, theme->bottomSplits})
        check(s.second > s.first, "a frame piece split out of order");
    for (const ui::SkinCaptionButton* b : {&theme->close, &theme->minimize, &theme->maximize, &theme->restore}) {
        for (int state = -1; state <= 4; ++state) {
            const QImage image = theme->buttonImage(*b, state);
            check(image.width() <= b->strip.width() && image.height() <= b->strip.height(),
                  "a button image larger than its strip");
        }
        theme->buttonRect(*b, 640);
    }
    for (const QSize window : {QSize(640, 480), QSize(1, 1), QSize(0, 0)}) {
        // Some points lie outside the window: (-5, -5) is outside all three sizes, and (630, 5) is
        // inside 640 by 480 only.
        for (const QPoint p : {QPoint(0, 0), QPoint(630, 5), QPoint(320, 240), QPoint(639, 479), QPoint(-5, -5)}) {
            for (bool resizable : {false, true}) ui::skinHitTest(*theme, window, p, {resizable, true, true, false});
        }
    }
}

} // namespace mocheng::fuzz
