/*
 * Builds the stop-by-stop timetable of the train behind one item of the result table and fills a
 * table with it. computeTrainDetail finds the item's row, parses its train and walks the route;
 * listedOn drops stops or replaces times by the dated rules, and each stop kept becomes a line
 * measured against the first line. Totals and colours need the finished list, so they come after
 * the walk. fillDetailTable then copies the lines into cells.
 */
#include "query/train_detail.h"

#include "data/record.h"
#include "data/station_lookup.h"
#include "query/calendar.h"
#include "query/display_columns.h"
#include "query/row_format.h"
#include "query/running_days.h"
#include "query/search_texts.h"
#include "query/train_route.h"

#include <algorithm>
#include <cmath>

namespace mocheng::query {
namespace {

using data::Table;
namespace R = data::RunningDayRulesLayout;

// Blanks sort before digits, so without the test for this text in minutesBetween an arrival at a
// stop with no departure time would lose a day.
constexpr std::string_view kNoTime = "    ";

// A P or Q rule applies only on the days its own cycle marks.
bool ruleDue(std::string_view rule, Day date) {
    // With cycle 2 and pattern "1", a rule is due on its fromDate and two days later, but not on
    // the day between. A cycle of 1 reads the pattern as well, so bit 0 must be set.
    const std::optional<Day> from = parseRuleDate(data::field(rule, R::fromDate));
    if (!from) return false;
    const long long d = daysBetween(*from, date);
    if (d < 0) return false;
    const int cycle = cycleLength(data::numberField(rule, R::ruleCycleDays));
    return cycleDayMarked(cycle, data::field(rule, R::ruleDayPattern), d % cycle);
}

// Whether the train's rules list the stop on its own date; a due "P" rule replaces the
// stop's times. The first "R" that hits keeps the stop whatever "Q" rules follow.
bool listedOn(const data::TimetableDb& db, const ResultRow& row, const data::StopInfo& stop, Day stopDate,
              std::string_view& arrive, std::string_view& depart) {
    const DateText date = compactDate(stopDate);
    const std::string_view stopName = data::stationNameOf(db, stop.stationIndex);
    const int first = std::max(0, data::toNumber(row.dayRuleFirst));
    const int last = std::min(data::toNumber(row.dayRuleLast), db.recordCount(Table::RunningDayRules) - 1);
    bool kept = false;
    for (int i = first; i <= last; ++i) {
        const std::string_view rule = db.readRecord(Table::RunningDayRules, i);
        const std::string_view kind = data::field(rule, R::kind);
        if (kind != "P" && kind != "Q" && kind != "R") continue;
        if (date.view() < data::field(rule, R::fromDate) || data::field(rule, R::toDate) < date.view()) continue;
        // Names are compared, not station indexes, so a rule also meets a stop that has another
        // index with the same name.
        if (data::stationNameOf(db, data::field(rule, R::stationIndex)) != stopName) continue;
        if (kind == "P") {
            if (ruleDue(rule, stopDate)) {
                // The walk goes on, so of several due P rules the last sets the times.
                arrive = data::field(rule, R::ruleArrive);
                depart = data::field(rule, R::ruleDepart);
            }
        } else if (kind == "Q") {
            // Order matters: a due Q met before an R drops the stop at once, and an R further down
            // is not reached.
            if (!kept && ruleDue(rule, stopDate)) return false;
        } else {
            kept = true;
        }
    }
    return true;
}

// Minutes from a departure HHMM to a later arrival HHMM `days` days on; the arrival stop
// counts one day less when it is reached before midnight and left after it.
long long minutesBetween(std::string_view depart, const StopLine& to, long long days) {
    // Arriving 2350 and leaving 0010 with a day difference of 1 makes it 0, so a departure at 2200
    // before it gives 110 minutes.
    if (to.departRaw != kNoTime && data::compareNoCase(to.arriveRaw, to.departRaw) > 0) --days;
    return journeyMinutes(days, data::field(depart, {0, 2}), data::field(depart, {2, 2}),
                          data::field(to.arriveRaw, {0, 2}), data::field(to.arriveRaw, {2, 2}));
}

// km/h rounded; empty when no time passes (or the data make it negative).
void writeSpeed(std::string& out, long long km, long long minutes) {
    if (minutes <= 0) {
        out.clear();
        return;
    }
    // 100 km in 70 minutes is 85.7; adding 0.5 gives 86.2, which is cut to 86.
    writeNumber(out, static_cast<long long>(std::trunc(static_cast<double>(km) * 60.0 / minutes + 0.5)));
}

// Matches the item's displayed texts against the rows, as sorting can part a table position from
// its row index. The first row with the same number, route and stations is taken.
const ResultRow* rowOfItem(const QuerySession& s, int item) {
    const ResultTable& t = s.table();
    const std::string_view fullNumber = t.text(item, kFullTrainNumberColumn);
    const std::string_view route = t.text(item, 1);
    const std::string_view from = t.text(item, 3);
    const std::string_view to = t.text(item, 5);
    for (int i = 0; i <= s.rows().lastRowIndex(); ++i) {
        const ResultRow& r = s.rows().row(i);
        if (r.fullTrainNumber == fullNumber && routeIs(r, route) && r.fromStation == from && r.toStation == to)
            return &r;
    }
    return nullptr;
}

} // namespace

std::string TrainDetail::title() const {
    const SearchTexts& t = searchTexts();
    return t.titleTrain + detailTrainNumber + t.titleDuration + totalDuration + t.titleSpeed + averageSpeed + "km/h" +
           t.titleDistance + totalKm + "km";
}

std::optional<TrainDetail> computeTrainDetail(const QuerySession& s, int item) {
    if (item < 0 || item >= s.table().rowCount()) return std::nullopt;
    const ResultRow* row = rowOfItem(s, item);
    if (!row) return std::nullopt;
    const data::TimetableDb& db = s.database();
    const std::string_view trainRecord = db.readRecord(Table::Trains, data::toNumber(row->trainIndex));
    if (trainRecord.empty()) return std::nullopt;
    data::TrainInfo train;
    data::parseTrain(db, trainRecord, train);

    TrainDetail d;
    std::string number;
    d.detailTrainNumber = rowText(*row, RowField::TrainNumber, number);
    d.detailFromStation = row->fromStation;
    d.detailToStation = row->toStation;

    const SearchTexts& texts = searchTexts();
    const bool everyStop = row->dayRuleFirst == data::kNone5;
    // The train's date at a stop when it is boarded at the row's departure on the travel date.
    const Day boardedOrigin = Day{s.date()} - std::chrono::days{data::toNumber(row->fromDay)};
    const RouteSpan route = routeOf(db, train);
    const int routeFirst = route.first, routeLast = route.last;
    int baseDay = 0, baseKm = 0;
    std::vector<int> km; // kilometres from the first listed stop, by line
    data::StopInfo stop;
    for (int j = routeFirst; j <= routeLast; ++j) {
        const std::string_view rec = routeStop(db, j);
        if (rec.empty()) continue;
        data::parseStop(db, rec, stop);
        const int day = data::toNumber(stop.dayOffset);
        std::string_view arrive = stop.arriveTime, depart = stop.departTime;
        if (!everyStop && !listedOn(db, *row, stop, boardedOrigin + std::chrono::days{day}, arrive, depart)) continue;

        const bool firstLine = d.stopLines.empty();
        // The first listed stop is the zero point: when a rule drops the stop at km 0 and the next
        // stands at km 30, that one shows 0 and a stop at km 80 shows 50.
        if (firstLine) {
            baseDay = day;
            baseKm = stop.km;
        }
        StopLine& line = d.stopLines.emplace_back();
        const int n = static_cast<int>(d.stopLines.size()) - 1;
        line.numberAtStop = " ";
        line.numberAtStop += stop.stopTrainNumber;
        writeNumber(line.seq, n + 1);
        line.lineStation.assign(data::withoutFullWidthBlank(data::stationNameOf(db, stop.stationIndex)));
        // Pushed only for listed stops, so km[n] belongs to stopLines[n].
        km.push_back(stop.km - baseKm);
        writeNumber(line.kmFromFirst, km.back());
        line.arriveRaw.assign(arrive);
        line.departRaw.assign(depart);
        // The test is against the ends of the route, not of the list: if a rule drops the first
        // stop, the next still shows its arrival.
        if (j != routeFirst) writeClock(line.arriveText, arrive);
        if (j != routeLast) writeClock(line.departText, depart);
        const int dayDiff = day - baseDay;
        writeNumber(line.dayDiff, dayDiff);
        if (dayDiff >= 0 && dayDiff < static_cast<int>(texts.dayLabels.size()))
            line.dayLabel = texts.dayLabels[dayDiff];
        if (!firstLine) {
            // Taken after emplace_back, which may move the lines. The time runs from the departure
            // there to the arrival here, so the halt here does not count.
            const StopLine& before = d.stopLines[static_cast<std::size_t>(n - 1)];
            const long long days = data::toNumber(line.dayDiff) - data::toNumber(before.dayDiff);
            writeSpeed(line.speedText, km[n] - km[n - 1], minutesBetween(before.departRaw, line, days));
        }
    }
    d.lastStopLine = static_cast<int>(d.stopLines.size()) - 1;

    // The totals run from the first to the last listed stop (the route's last stop unless
    // a rule drops it).
    if (d.lastStopLine >= 0) {
        // Halts at the stops between are part of this time, so the average can lie below the
        // speeds of the single lines.
        const StopLine& first = d.stopLines.front();
        const StopLine& last = d.stopLines.back();
        const long long minutes =
            minutesBetween(first.departRaw, last, data::toNumber(last.dayDiff) - data::toNumber(first.dayDiff));
        const long long total = km.back() - km.front();
        writeSpeed(d.averageSpeed, total, minutes);
        writeNumber(d.totalKm, total);
        writeDuration(d.totalDuration, minutes);
    }

    // Blue from the row's departure station to its arrival station, on white.
    const std::string_view from = data::withoutFullWidthBlank(d.detailFromStation);
    const std::string_view to = data::withoutFullWidthBlank(d.detailToStation);
    bool inside = false;
    for (int w = 0; w <= d.lastStopLine; ++w) {
        StopLine& line = d.stopLines[static_cast<std::size_t>(w)];
        // Blue starts before the line is coloured and ends after it, so the lines of both stations
        // are blue. On the last line nothing can start, on the first nothing can end.
        if (line.lineStation == from && w != d.lastStopLine) inside = true;
        line.textColour = inside ? kBlue : kBlack;
        line.backColour = kWhite;
        if (line.lineStation == to && w > 0) inside = false;
    }
    return d;
}

void fillDetailTable(const TrainDetail& d, ResultTable& table) {
    // Columns are declared only for a table that has none, so the same table can be filled again
    // for another train.
    if (table.columnCount() == 0) table.declareColumns(searchTexts().detailColumns);
    table.deleteAllRows();
    for (const StopLine& line : d.stopLines) {
        const std::string_view texts[] = {line.numberAtStop, line.seq,        line.lineStation, line.kmFromFirst,
                                          line.arriveText,   line.departText, line.dayLabel,    line.speedText};
        const int item = table.appendRow(texts);
        for (int c = 0; c < table.columnCount(); ++c) table.setCellColours(item, c, line.textColour, line.backColour);
    }
    table.setSortEnabled(false);
}

} // namespace mocheng::query
