// mocheng-screenshots: grabs the program's windows offscreen into PNG files.
//   mocheng-screenshots <output dir>
// Run from the directory that holds kelu.dll, ggxs.htm and the theme (the build's bin/).

#include "ui/about_dialog.h"
#include "ui/controls/skin_frame.h"
#include "ui/main_frame_dialog.h"
#include "ui/timetable_app.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

#include <cstdio>

namespace {

// A grab ignores the window's outline; cut it out so the picture shows what the screen does.
QImage withMask(QWidget& window)
{
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion mask = window.mask();
    if (mask.isEmpty()) return image;
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setClipRegion(mask);
    p.drawImage(0, 0, image);
    return out;
}

bool save(const QImage& image, const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (image.save(path)) return true;
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mocheng-screenshots <output dir>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    mocheng::ui::TimetableApp::applyDialogLook(application);
    mocheng::ui::TimetableApp app;

    mocheng::ui::MainFrameDialog mainWindow(app);
    mainWindow.show();
    QApplication::processEvents();
    bool ok = save(withMask(mainWindow), out, "main_window.png");

    mocheng::ui::AboutDialog about(app.programVersion(), mainWindow.dataVersion(), app.webAddresses());
    about.show();
    QApplication::processEvents();
    ok = save(withMask(about), out, "about_dialog.png") && ok;
    return ok ? 0 : 1;
}
