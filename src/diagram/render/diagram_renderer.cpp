/*
 * Paints a Diagram in layers onto whatever QPainter it is given. paintDiagram builds one Scale
 * over the plot area, and the grid and the runs both take their positions from it, so lines and
 * axes agree. The grid comes first and hands back the station names it had room for; the runs need
 * that set to decide which stops must be named beside their marks. Title and legend come last, in
 * the top margin. preferredSize and plotArea share the margin constants, so a change to a margin
 * moves both the suggested size and the layout.
 */
#include "diagram/render/diagram_renderer.h"

#include "text/gb2312.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <set>

namespace mocheng::diagram {
namespace {

// Room in pixels around the plot: station labels to the left, title and legend above, hour labels
// below.
constexpr double kLeftMargin = 110;
constexpr double kRightMargin = 24;
constexpr double kTopMargin = 58;
constexpr double kBottomMargin = 36;
constexpr double kPixelsPerHourMin = 44;

QString fromGb(std::string_view gb) { return QString::fromStdString(text::toUtf8(gb)); }

// Sizes are in pixels, the unit of the margins and label offsets here. The families are tried in
// order, so a system lacking the first falls back to a later one.
QFont diagramFont(int pixels, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("宋体"),
                      QStringLiteral("SimSun"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString kindName(ClassKind kind) {
    switch (kind) {
    case ClassKind::HighSpeed: return QStringLiteral("高速/城际");
    case ClassKind::MultipleUnit: return QStringLiteral("动车组");
    case ClassKind::Express: return QStringLiteral("直达/特快");
    case ClassKind::Fast: return QStringLiteral("快速");
    case ClassKind::Ordinary: return QStringLiteral("普快/普客");
    case ClassKind::Other: break;
    }
    return QStringLiteral("其他");
}

// Counts days from 0: minute 1440 is day 1, "第二天". From day 4 on the number is built as day + 1,
// so 4 gives "第5天".
QString dayName(long long day) {
    static const QString names[] = {QStringLiteral("当天"), QStringLiteral("第二天"), QStringLiteral("第三天"),
                                    QStringLiteral("第四天")};
    if (day >= 0 && day < 4) return names[day];
    return QStringLiteral("第%1天").arg(day + 1);
}

QPointF point(const Scale& s, long long minute, int km) {
    const Point p = s.at(minute, km);
    return {p.x, p.y};
}

// The run as a line: level while the train stands, sloped while it runs.
QPainterPath runPath(const Scale& s, const std::vector<StopMark>& stops) {
    // A stop from 600 to 605 adds two points at the same height, one with no dwell adds a single
    // point. An empty list gives an empty path.
    QPainterPath path;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const QPointF a = point(s, stops[i].arrive, stops[i].km);
        if (i == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        if (stops[i].depart != stops[i].arrive) path.lineTo(point(s, stops[i].depart, stops[i].km));
    }
    return path;
}

// Draws the hour and station lines; returns the stations whose names the axis shows.
std::set<std::string> paintGrid(QPainter& p, const Diagram& d, const Scale& s, const QRectF& plot) {
    const long long hours = (d.timeLast - d.timeFirst) / 60;
    // An hour narrower than 28 pixels gets a line only every second hour: 1000 pixels over 40
    // hours is 25 each, so the step is 2. Ticks then lie on multiples of 120 minutes, which still
    // include each midnight.
    const int step = plot.width() / std::max<long long>(1, hours) >= 28 ? 1 : 2;
    p.setFont(diagramFont(11));
    const QFontMetricsF fm(p.font());
    for (long long m : hourTicks(d, step)) {
        const double x = s.x(m);
        const bool midnight = m % kMinutesPerDay == 0;
        p.setPen(QPen(midnight ? QColor(120, 120, 120) : QColor(222, 222, 222), midnight ? 1.4 : 1.0));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        // Adding 24 before the second remainder keeps the hour in 0..23 for negative minutes too:
        // -60 gives 23, and 1500 gives 1.
        const long long hour = ((m / 60) % 24 + 24) % 24;
        const QString label = QStringLiteral("%1:00").arg(hour);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QPointF(x - fm.horizontalAdvance(label) / 2, plot.bottom() + fm.ascent() + 4), label);
        // A midnight on the left edge gets no day name, only those where a new day begins within
        // the diagram.
        if (midnight && m > d.timeFirst) {
            p.drawText(QPointF(x + 3, plot.top() + fm.ascent() + 2), dayName(m / kMinutesPerDay));
        }
    }
    // The gap is one text height plus a pixel, so neighbouring labels stay apart. A station not
    // chosen here gets neither label nor line.
    const std::vector<std::size_t> shown = spacedStations(d, s, fm.height() + 1);
    std::set<std::string> named;
    for (std::size_t i : shown) {
        const StationMark& st = d.stations[i];
        // Kept in GB2312, not converted, because paintRuns compares these names with
        // StopMark::station.
        named.insert(st.name);
        const double y = s.y(st.km);
        p.setPen(QPen(QColor(222, 222, 222), 1.0));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const QString label = fromGb(st.name) + QStringLiteral(" %1").arg(st.km);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QPointF(plot.left() - 6 - fm.horizontalAdvance(label), y + fm.ascent() / 2 - 1), label);
    }
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    // Without this the frame would be filled with the painter's current brush and cover the grid
    // just drawn.
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    return named;
}

void paintTitleAndLegend(QPainter& p, const Diagram& d, const QRectF& area, const QRectF& plot) {
    p.setPen(QColor(20, 20, 20));
    p.setFont(diagramFont(15, true));
    const QFontMetricsF title(p.font());
    p.drawText(QPointF(area.left() + 12, area.top() + 8 + title.ascent()), fromGb(d.title));

    std::set<ClassKind> kinds;
    for (const TrainRun& run : d.runs) kinds.insert(run.kind);
    p.setFont(diagramFont(11));
    const QFontMetricsF fm(p.font());
    double x = plot.right();
    const double y = area.top() + 8 + title.height() + 4;
    // The legend is laid out from the right edge leftwards, so the kinds are taken in reverse;
    // read from left to right they follow the order of the enum, each kind once.
    std::vector<ClassKind> order(kinds.rbegin(), kinds.rend());
    if (d.oneTrain) {
        const QString stretch = QStringLiteral("乘车区间");
        x -= fm.horizontalAdvance(stretch);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QPointF(x, y + fm.ascent()), stretch);
        x -= 26;
        // The same colour as the band in paintRuns; the two must change together.
        p.fillRect(QRectF(x, y + 2, 20, fm.height() - 4), QColor(255, 213, 79, 170));
        x -= 14;
    }
    for (ClassKind k : order) {
        const QString name = kindName(k);
        x -= fm.horizontalAdvance(name);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QPointF(x, y + fm.ascent()), name);
        x -= 24;
        p.setPen(QPen(classColour(k), 2.4));
        p.drawLine(QPointF(x, y + fm.height() / 2), QPointF(x + 18, y + fm.height() / 2));
        x -= 14;
    }
}

void paintRuns(QPainter& p, const Diagram& d, const Scale& s, const std::set<std::string>& named) {
    p.setFont(diagramFont(11));
    const QFontMetricsF fm(p.font());
    // Shared by all runs, so a label also avoids those of trains drawn earlier.
    std::vector<QRectF> numberLabels; // labels already placed; a new one moves off them
    for (const TrainRun& run : d.runs) {
        // The list branch below takes front() of the stops, which needs at least one.
        if (run.stops.empty()) continue;
        const QColor colour = classColour(run.kind);
        if (d.oneTrain) {
            // The traveller's stretch underneath the line.
            std::vector<StopMark> stretch;
            std::copy_if(run.stops.begin(), run.stops.end(), std::back_inserter(stretch),
                         [](const StopMark& m) { return m.inStretch; });
            // One stop alone makes no stretch. The band starts at the arrival of its first stop,
            // so the wait there is marked as well.
            if (stretch.size() >= 2) {
                p.setPen(QPen(QColor(255, 213, 79, 170), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(runPath(s, stretch));
            }
        }
        p.setPen(QPen(colour, d.oneTrain ? 2.0 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The dots below leave the brush set to the class colour; drawPath would otherwise fill
        // the area under the next run's line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(runPath(s, run.stops));
        p.setBrush(colour);
        for (const StopMark& stop : run.stops) {
            p.setPen(Qt::NoPen);
            p.drawEllipse(point(s, stop.arrive, stop.km), 2.6, 2.6);
        }
        p.setPen(colour.darker(130));
        if (d.oneTrain) {
            for (std::size_t i = 0; i < run.stops.size(); ++i) {
                const StopMark& stop = run.stops[i];
                QString label;
                if (i == 0)
                    label = QStringLiteral("始发");
                else if (i + 1 == run.stops.size())
                    label = QStringLiteral("终到");
                else
                    label = QStringLiteral("停%1分").arg(stop.dwell());
                // A stop the axis has no room to name is named beside its mark.
                if (!named.count(stop.station)) label = fromGb(stop.station) + QLatin1Char(' ') + label;
                // The dot marks the arrival, but the label hangs on the departure, clear of the
                // level line of the dwell.
                const QPointF at = point(s, stop.depart, stop.km);
                const double w = fm.horizontalAdvance(label);
                // Right of the stop, or left of it near the right edge.
                const double x = at.x() + 5 + w < s.x(d.timeLast) ? at.x() + 5 : at.x() - 5 - w;
                // Below, then above, when the label would cover one already placed.
                const QRectF box(x, at.y() - fm.height() / 2, w, fm.height());
                QRectF placed = box;
                // Positive shifts go down. With a text height of 16, a stop at km 0 has a box
                // reaching 8 pixels below the axis where 4 are allowed; one line down is worse, so
                // -1 is taken. If no place fits, the label stays at its first position.
                for (double shift : {0.0, 1.0, -1.0, 2.0, -2.0}) {
                    const QRectF moved = box.translated(0, shift * fm.height());
                    const bool inside = moved.top() >= s.y(d.kmLast) - 4 && moved.bottom() <= s.y(0) + 4;
                    if (inside && std::none_of(numberLabels.begin(), numberLabels.end(),
                                               [&](const QRectF& r) { return r.intersects(moved); })) {
                        placed = moved;
                        break;
                    }
                }
                numberLabels.push_back(placed);
                p.drawText(QPointF(placed.left(), placed.top() + fm.ascent()), label);
            }
        } else {
            const QPointF start = point(s, run.stops.front().depart, run.stops.front().km);
            const QString number = fromGb(run.trainNumber);
            QRectF box(start.x() + 3, start.y() - 4 - fm.ascent(), fm.horizontalAdvance(number), fm.height());
            // Moves the number up one line for each place found taken. After four taken places it
            // is drawn on the next line up without another test.
            for (int level = 0; level < 4; ++level) {
                const bool free = std::none_of(numberLabels.begin(), numberLabels.end(),
                                               [&](const QRectF& r) { return r.intersects(box); });
                if (free) break;
                box.translate(0, -fm.height());
            }
            numberLabels.push_back(box);
            p.drawText(QPointF(box.left(), box.top() + fm.ascent()), number);
        }
    }
}

} // namespace

// Used for both the lines and the legend. Other leaves the switch for the final return, which also
// serves a value outside the enum.
QColor classColour(ClassKind kind) {
    switch (kind) {
    case ClassKind::HighSpeed: return QColor(0xd7, 0x19, 0x1c);
    case ClassKind::MultipleUnit: return QColor(0xe6, 0x7e, 0x00);
    case ClassKind::Express: return QColor(0x1f, 0x5f, 0xbf);
    case ClassKind::Fast: return QColor(0x2c, 0x9a, 0x2c);
    case ClassKind::Ordinary: return QColor(0x7f, 0x55, 0x39);
    case ClassKind::Other: break;
    }
    return QColor(0x7b, 0x32, 0x94);
}

QSize preferredSize(const Diagram& d) {
    const double hours = static_cast<double>(d.timeLast - d.timeFirst) / 60.0;
    // 24 hours give 1056 + 134 = 1190 pixels; 10 hours give 440, raised to 560, so 694. Up to 10
    // stations share the least height, 300 + 94 = 394.
    const int width =
        static_cast<int>(std::clamp(hours * kPixelsPerHourMin, 560.0, 2400.0) + kLeftMargin + kRightMargin);
    const double rows = static_cast<double>(std::max<std::size_t>(d.stations.size(), 6));
    const int height = static_cast<int>(std::clamp(rows * 30.0, 300.0, 1400.0) + kTopMargin + kBottomMargin);
    return {width, height};
}

QRectF plotArea(const Diagram&, const QRectF& area) {
    return area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
}

void paintDiagram(QPainter& p, const Diagram& d, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(area, Qt::white);
    const QRectF plot = plotArea(d, area);
    // plotArea only subtracts the margins, so a small area can leave a tiny or even negative plot;
    // then just the white background is painted.
    if (plot.width() > 10 && plot.height() > 10) {
        const Scale s(d, {plot.left(), plot.top(), plot.width(), plot.height()});
        const std::set<std::string> named = paintGrid(p, d, s, plot);
        // Set only after the grid, whose labels lie outside the plot. The 4 spare pixels keep dots
        // and line ends on the border whole; clipping must be off again before the title.
        p.setClipRect(plot.adjusted(-4, -4, 4, 4));
        paintRuns(p, d, s, named);
        p.setClipping(false);
        paintTitleAndLegend(p, d, area, plot);
    }
    p.restore();
}

} // namespace mocheng::diagram
