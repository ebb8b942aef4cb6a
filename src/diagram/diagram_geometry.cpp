/*
 * Turns train details and query results into the coordinates of a time-distance diagram: minutes
 * on one axis, kilometres on the other. runOfDetail makes one train's stops into a run whose times
 * only go forward, and classKind sorts its class text into a kind. The single-train diagram keeps
 * the whole run, while the list diagram cuts each run to its marked stretch and shifts it to a
 * common start. Both end in frame(), which needs the finished runs to derive the station axis and
 * the bounds.
 */
#include "diagram/diagram_geometry.h"

#include "data/record.h"
#include "query/query_texts.h"
#include "query/row_text.h"
#include "text/gb2312.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace mocheng::diagram {
namespace {

// "HHMM" of a stop record; nothing for blanks or a time that is none.
std::optional<long long> clock(std::string_view hhmm) {
    if (hhmm.size() != 4) return std::nullopt;
    // Blanks fail here, as a space is no digit, so they give nothing and not midnight.
    for (char c : hhmm)
        if (c < '0' || c > '9') return std::nullopt;
    const int h = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
    const int m = (hhmm[2] - '0') * 10 + (hhmm[3] - '0');
    if (h > 23 || m > 59) return std::nullopt;
    return h * 60 + m;
}

// from_chars takes a leading minus and leaves v alone when it finds no number, so "-1" gives -1
// and an empty text gives 0.
long long signedNumber(std::string_view s) {
    long long v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Division in C++ rounds towards zero, which is wrong for times before midnight: -10 / 60 is 0,
// but the hour containing -10 is -1. One is taken off when there is a remainder and the signs
// differ.
long long floorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Whole hours around every stop, at least one hour wide; the axis stations by km.
void frame(Diagram& d) {
    long long first = 0, last = 0;
    bool any = false;
    int kmLast = 0;
    for (const TrainRun& run : d.runs) {
        for (const StopMark& stop : run.stops) {
            // Compares addresses, not values, so a station called at twice is an end only where it
            // stands first or last in the run.
            const bool end = &stop == &run.stops.front() || &stop == &run.stops.back();
            first = any ? std::min(first, stop.arrive) : stop.arrive;
            last = any ? std::max(last, stop.depart) : stop.depart;
            any = true;
            kmLast = std::max(kmLast, stop.km);
            // Stations are matched by name over all runs, and the first kilometre seen for a name
            // is kept. Being an end in any one run is enough to set runEnd.
            const auto known = std::find_if(d.stations.begin(), d.stations.end(),
                                            [&](const StationMark& m) { return m.name == stop.station; });
            if (known == d.stations.end())
                d.stations.push_back({stop.station, stop.km, end});
            else
                known->runEnd = known->runEnd || end;
        }
    }
    // Stable, so stations at the same kilometre keep the order in which they were first met.
    std::stable_sort(d.stations.begin(), d.stations.end(),
                     [](const StationMark& a, const StationMark& b) { return a.km < b.km; });
    d.timeFirst = any ? floorDiv(first, 60) * 60 : 0;
    // Rounds up to the full hour: 495 becomes 540, and 540 stays 540. Without any stop the frame
    // is one whole day.
    d.timeLast = any ? floorDiv(last + 59, 60) * 60 : kMinutesPerDay;
    // Happens when all times fall on the same full hour: 540 to 540 becomes 540 to 600.
    if (d.timeLast <= d.timeFirst) d.timeLast = d.timeFirst + 60;
    d.kmLast = std::max(kmLast, 1);
}

// Gives null when the item maps to no row. The pointer leads into the session's rows and is not
// owned.
const query::ResultRow* rowOfItem(const query::QuerySession& s, int item) {
    const int index = s.table().rowIndexOf(item);
    if (index < 0 || index > s.rows().lastRowIndex()) return nullptr;
    return &s.rows().row(index);
}

} // namespace

ClassKind classKind(std::string_view trainClass) {
    const query::QueryTexts& t = query::queryTexts();
    // The plain and the air-conditioned names run in parallel, so the same index in either list
    // means the same class and i alone decides the kind.
    for (std::size_t i = 0; i < t.plainClasses.size(); ++i) {
        if (trainClass != t.plainClasses[i] && trainClass != t.airConClasses[i]) continue;
        switch (i) {
        case 0:
        case 1: return ClassKind::Express;   // 直达, 特快
        case 4: return ClassKind::Fast;      // 快速
        default: return ClassKind::Ordinary; // 普快, 普客
        }
    }
    if (trainClass == t.highSpeed || trainClass == t.intercity) return ClassKind::HighSpeed;
    if (trainClass == t.multipleUnit) return ClassKind::MultipleUnit;
    if (trainClass == t.suburban) return ClassKind::Ordinary;
    return ClassKind::Other;
}

TrainRun runOfDetail(const query::TrainDetail& detail) {
    TrainRun run;
    run.trainNumber = trimmed(detail.detailTrainNumber);
    long long before = 0; // the previous stop's departure
    for (const query::StopLine& line : detail.stopLines) {
        const long long day = signedNumber(line.dayDiff) * kMinutesPerDay;
        // The raw time counts only if its display text is not empty; otherwise the stop is treated
        // as having no such time.
        std::optional<long long> arrive = line.arriveText.empty() ? std::nullopt : clock(line.arriveRaw);
        std::optional<long long> depart = line.departText.empty() ? std::nullopt : clock(line.departRaw);
        // With neither time there is no point to draw, so the stop gets no mark. With only one, it
        // stands for both arrival and departure.
        if (!arrive && !depart) continue;
        // The day of a stop is the day of its departure; one reached before midnight was
        // reached the day before.
        long long a = day + arrive.value_or(depart.value_or(0));
        long long dep = day + depart.value_or(arrive.value_or(0));
        if (arrive && depart && *arrive > *depart) a -= kMinutesPerDay;
        // Times never go back along a run, whatever the day digits say.
        if (!run.stops.empty() && a < before) {
            // Whole days needed to catch up, rounded up: with before at 1500 and a at 1430, (70 +
            // 1439) / 1440 is 1, so the arrival moves to 2870. The departure moves along to keep
            // the length of the stay.
            const long long days = (before - a + kMinutesPerDay - 1) / kMinutesPerDay;
            a += days * kMinutesPerDay;
            dep += days * kMinutesPerDay;
        }
        if (dep < a) dep = a;
        before = dep;
        StopMark& stop = run.stops.emplace_back();
        stop.station = line.lineStation;
        stop.km = static_cast<int>(data::toNumber(line.kmFromFirst));
        stop.arrive = a;
        stop.depart = dep;
        // The text colour is what marks a stop as part of the queried stretch; listDiagram later
        // keeps only these.
        stop.inStretch = line.textColour == query::kBlue;
    }
    return run;
}

Diagram trainDiagram(const query::TrainDetail& detail, std::string_view trainClass) {
    Diagram d;
    query::TrainDetail named = detail; // the title without the list's leading blank
    named.detailTrainNumber = trimmed(detail.detailTrainNumber);
    named.stopLines.clear();
    d.title = named.title();
    d.oneTrain = true;
    // Built from the original detail, since the copy made for the title has lost its stop lines.
    TrainRun run = runOfDetail(detail);
    run.trainClass = std::string(trainClass);
    run.kind = classKind(trainClass);
    d.runs.push_back(std::move(run));
    frame(d);
    return d;
}

std::optional<Diagram> trainDiagram(const query::QuerySession& session, int item) {
    const std::optional<query::TrainDetail> detail = query::computeTrainDetail(session, item);
    const query::ResultRow* row = rowOfItem(session, item);
    if (!detail || !row) return std::nullopt;
    std::string scratch;
    return trainDiagram(*detail, query::rowText(*row, query::RowField::TrainClass, scratch));
}

std::string trainClassOf(const query::QuerySession& session, const query::TrainDetail& detail) {
    std::string scratch;
    for (int i = 0; i <= session.rows().lastRowIndex(); ++i) {
        const query::ResultRow& r = session.rows().row(i);
        // Number and both stations must match, and the first such row decides. With no match the
        // result is an empty string.
        if (query::rowText(r, query::RowField::TrainNumber, scratch) == detail.detailTrainNumber &&
            r.fromStation == detail.detailFromStation && r.toStation == detail.detailToStation)
            return std::string(query::rowText(r, query::RowField::TrainClass, scratch));
    }
    return {};
}

Diagram listDiagram(std::vector<TrainRun> stretches, std::string title) {
    Diagram d;
    d.title = std::move(title);
    // A line needs two points, so shorter runs are dropped before the frame is measured.
    for (TrainRun& run : stretches)
        if (run.stops.size() >= 2) d.runs.push_back(std::move(run));
    frame(d);
    return d;
}

Diagram listDiagram(const query::QuerySession& session) {
    std::vector<TrainRun> stretches;
    for (int item = 0; item < session.table().rowCount(); ++item) {
        const std::optional<query::TrainDetail> detail = query::computeTrainDetail(session, item);
        const query::ResultRow* row = rowOfItem(session, item);
        if (!detail || !row) continue;
        TrainRun run = runOfDetail(*detail);
        std::erase_if(run.stops, [](const StopMark& s) { return !s.inStretch; });
        // Checked before front() and back() are used below, which an empty list does not allow.
        if (run.stops.size() < 2) continue;
        // Distance from the departure stop; the departure falls on the travel date.
        const int km0 = run.stops.front().km;
        // Midnight of the departure day: a departure at 2950 gives 2880 and becomes 70, so every
        // stretch starts within the first day. Both offsets are taken before the loop, which
        // changes the stop they come from.
        const long long day0 = floorDiv(run.stops.front().depart, kMinutesPerDay) * kMinutesPerDay;
        for (StopMark& s : run.stops) {
            s.km -= km0;
            s.arrive -= day0;
            s.depart -= day0;
        }
        // The stay before departure and the one after arrival are not part of the trip; cutting
        // them also keeps them from widening the frame.
        run.stops.front().arrive = run.stops.front().depart;
        run.stops.back().depart = run.stops.back().arrive;
        std::string scratch;
        run.trainClass = query::rowText(*row, query::RowField::TrainClass, scratch);
        run.kind = classKind(run.trainClass);
        stretches.push_back(std::move(run));
    }
    std::string from = session.input(query::Input::Departure), to = session.input(query::Input::Arrival);
    // Missing input is filled from the first stretch. This must happen before the stretches are
    // moved into the final call.
    if (!stretches.empty()) {
        if (from.empty()) from = stretches.front().stops.front().station;
        if (to.empty()) to = stretches.front().stops.back().station;
    }
    const std::chrono::year_month_day date = session.date();
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    static const std::string arrow = text::gb("→");
    return listDiagram(std::move(stretches), from + arrow + to + " " + day);
}

} // namespace mocheng::diagram
