#include "ui/controls/bitmap_store.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QString>

// The resources live in a static library; nothing else references their initialiser,
// so it is pulled in here, once, before the first lookup.
static void initProgramResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(mocheng);
        return true;
    }();
    (void)done;
}

namespace mocheng::ui {

namespace {

QString bitmapPath(int number) { return QStringLiteral(":/images/bmp%1.png").arg(number); }

} // namespace

QPixmap loadBitmap(int number)
{
    initProgramResources();
    const QString path = bitmapPath(number);
    QPixmap pixmap;
    if (!QPixmapCache::find(path, &pixmap) && pixmap.load(path)) QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool bitmapReadable(int number)
{
    initProgramResources();
    QPixmap cached;
    if (QPixmapCache::find(bitmapPath(number), &cached)) return true;
    QImageReader reader(bitmapPath(number));
    return reader.canRead() && reader.size().isValid();
}

QIcon programIcon()
{
    initProgramResources();
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/images/icon128-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace mocheng::ui
