#pragma once
// Train diagrams as numbers: where each stop of a train lies in time (minutes) and
// distance (km). Two kinds: the run of one train as the detail window lists it, with the
// traveller's stretch marked, and the classic timetable graph of every listed train
// between the two stations of a result. Drawing is left to the renderer; texts are GB2312.

#include "query/query_session.h"
#include "query/train_detail.h"

#include <optional>
#include <string>
#include <vector>

namespace mocheng::diagram {

inline constexpr long long kMinutesPerDay = 24 * 60;

struct StopMark {
    std::string station;    // without a trailing "　"
    int km = 0;             // distance axis value
    long long arrive = 0;   // minutes from 00:00 of the diagram's first day; the departure at
    long long depart = 0;   // the first stop, the arrival at the last
    bool inStretch = false; // on the traveller's own journey

    long long dwell() const { return depart - arrive; }
};

enum class ClassKind {
    HighSpeed,
    MultipleUnit,
    Express,
    Fast,
    Ordinary,
    Other
};

struct TrainRun {
    std::string trainNumber;
    std::string trainClass;
    ClassKind kind = ClassKind::Other;
    std::vector<StopMark> stops; // in route order, times never decreasing
};

struct StationMark {
    std::string name;
    int km = 0;
    bool runEnd = false; // where some run begins or ends
};

struct Diagram {
    std::string title;
    bool oneTrain = false; // the run of one train (stops labelled with their dwell)
    std::vector<TrainRun> runs;
    std::vector<StationMark> stations; // the distance axis, by km, each name once
    long long timeFirst = 0;           // whole hours around every stop
    long long timeLast = 0;
    int kmLast = 0; // top of the distance axis
};

// The kind of a class name as the row builder writes it (新空 prefixes included).
ClassKind classKind(std::string_view trainClass);

// The run of one train from its stop list: times count from 00:00 of the day of the first
// listed stop, km from that stop; the detail's blue lines are the stretch.
TrainRun runOfDetail(const query::TrainDetail& detail);

// The detail window's diagram of list item `item`; nothing when the item has no detail.
std::optional<Diagram> trainDiagram(const query::QuerySession& session, int item);
Diagram trainDiagram(const query::TrainDetail& detail, std::string_view trainClass);

// The class name of the result row a train detail was made from (same number, departure
// and arrival station); empty when no row matches.
std::string trainClassOf(const query::QuerySession& session, const query::TrainDetail& detail);

// Every listed train of the session's list, each from its departure to its arrival stop:
// km from the departure stop, times from 00:00 of the travel date.
Diagram listDiagram(const query::QuerySession& session);
// The same from runs already cut to their stretches (a run with fewer than two stops is
// left out).
Diagram listDiagram(std::vector<TrainRun> stretches, std::string title);

// A drawing area and the mapping of (minute, km) into it: time left to right, distance
// bottom to top.
struct Area {
    double left = 0, top = 0, width = 0, height = 0;
};
struct Point {
    double x = 0, y = 0;
};

class Scale {
public:
    Scale(const Diagram& d, Area plot);
    Point at(long long minute, int km) const;
    double x(long long minute) const;
    double y(int km) const;

private:
    Area plot_;
    long long timeFirst_;
    double minutesWide_;
    double kmHigh_;
};

// The hours at which the time axis gets a line: every `step` hours from timeFirst to timeLast.
std::vector<long long> hourTicks(const Diagram& d, int step);

// The axis stations whose labels do not overlap (each at least `gap` pixels from every other
// kept), in km order: the first and the last station always, then the stations where a
// run begins or ends, then the others from the bottom up.
std::vector<std::size_t> spacedStations(const Diagram& d, const Scale& s, double gap);

} // namespace mocheng::diagram
