// The diagram as a file. Apart from the drawing, as the only user of Qt Svg: the desktop
// program draws on screen without it and writes files through the diagram module.

#include "diagram/render/diagram_renderer.h"

#include "text/gb2312.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace mocheng::diagram {

namespace {

QString fromGb(std::string_view gb) { return QString::fromStdString(text::toUtf8(gb)); }

} // namespace

QString saveDiagram(const Diagram& d, const QString& path, QSize size) {
    if (size.isEmpty()) size = preferredSize(d);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(fromGb(d.title));
        svg.setDescription(QStringLiteral("陌程时刻表 列车运行图"));
        QPainter painter;
        if (!painter.begin(&svg)) return QStringLiteral("cannot write %1").arg(path);
        paintDiagram(painter, d, QRectF(QPointF(0, 0), size));
        painter.end();
        if (!QFileInfo::exists(path)) return QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    if (suffix == QLatin1String("png")) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintDiagram(painter, d, QRectF(QPointF(0, 0), size));
        }
        if (!image.save(path, "PNG")) return QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    return QStringLiteral("%1: the file name must end in .svg or .png").arg(path);
}

} // namespace mocheng::diagram
