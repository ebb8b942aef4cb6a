#pragma once
// Draws a train diagram with QPainter: time across, distance up, one line per train in the
// colour of its class; for the run of one train each stop with its dwell and the
// traveller's stretch underlaid. The same drawing goes to the screen, a PNG or an SVG file.

#include "diagram/diagram_geometry.h"

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace mocheng::diagram {

QColor classColour(ClassKind kind);

// A size at which the diagram reads well: wider with more hours, taller with more stations.
QSize preferredSize(const Diagram& d);

// The plot area inside `area` (the margins hold the axes, the title and the legend).
QRectF plotArea(const Diagram& d, const QRectF& area);

void paintDiagram(QPainter& painter, const Diagram& d, const QRectF& area);

// Writes a PNG or an SVG file, chosen by the name's suffix (.png, .svg); an empty size
// takes the preferred one. Returns an empty string, or why the file was not written.
// PNG needs a QGuiApplication (fonts); SVG too for the text metrics.
// In mocheng_diagram_files (with Qt Svg); the programs reach it through the diagram module.
QString saveDiagram(const Diagram& d, const QString& path, QSize size = {});

} // namespace mocheng::diagram
