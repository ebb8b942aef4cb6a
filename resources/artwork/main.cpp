// mocheng-artwork: draws every picture of the program into the resources folder.
//   mocheng-artwork <resources dir>
// Writes images/*.png (bitmaps by number, icon sizes) and theme/* (the about skin).

#include "artwork.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mocheng-artwork <resources dir>\n");
        return 2;
    }
    QDir resources(QString::fromLocal8Bit(argv[1]));
    resources.mkpath(QStringLiteral("images"));
    resources.mkpath(QStringLiteral("theme"));
    const QDir images(resources.filePath(QStringLiteral("images")));
    const QDir theme(resources.filePath(QStringLiteral("theme")));
    artwork::drawMainFrame(images);
    artwork::drawPageArtwork(images);
    artwork::drawSkinTheme(theme);
    return 0;
}
