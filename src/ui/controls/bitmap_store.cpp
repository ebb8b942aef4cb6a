#include "ui/controls/bitmap_store.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QString>

#include <array>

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

// Our bitmaps are PNG files: told so, the reader does not load every image format plugin
// of the system to ask whether one of them reads the file better than Qt's own.
void readAsPng(QImageReader& reader, const QString& path)
{
    reader.setFileName(path);
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
}

constexpr std::array<int, 4> kIconSizes = {16, 32, 48, 256};

// The program icon's files, read only when a picture of the icon is first asked for:
// setting a window's icon reads nothing, and many platforms never ask (offscreen, and
// Wayland, which takes the icon of the desktop file).
class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return files().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return files().pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        files().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return files().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // The sizes are known without reading the files; other modes are derived from them.
        if (mode != QIcon::Normal || state != QIcon::Off) return {};
        QList<QSize> sizes;
        for (int size : kIconSizes) sizes.append(QSize(size, size));
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("mocheng-program-icon"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    QIcon& files()
    {
        if (files_.isNull()) {
            for (int size : kIconSizes) {
                QImageReader reader;
                readAsPng(reader, QStringLiteral(":/images/icon128-%1.png").arg(size));
                files_.addPixmap(QPixmap::fromImage(reader.read()));
            }
        }
        return files_;
    }

    QIcon files_;
};

} // namespace

QPixmap loadBitmap(int number)
{
    initProgramResources();
    const QString path = bitmapPath(number);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    QImageReader reader;
    readAsPng(reader, path);
    QImage image = reader.read();
    if (image.isNull()) return pixmap;
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

bool bitmapReadable(int number)
{
    initProgramResources();
    QPixmap cached;
    if (QPixmapCache::find(bitmapPath(number), &cached)) return true;
    QImageReader reader;
    readAsPng(reader, bitmapPath(number));
    return reader.canRead() && reader.size().isValid();
}

QIcon programIcon()
{
    initProgramResources();
    return QIcon(new ProgramIconEngine);
}

} // namespace mocheng::ui
