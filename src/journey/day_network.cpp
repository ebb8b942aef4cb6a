/*
 * Expands the timetable's train records into dated runs and cuts each run into connections between
 * neighbouring served stops. The main constructor adds the trains one by one to shared arrays that
 * refer to each other by index, then sorts the connections and groups the stations by city.
 * Sorting comes after the last train because it works on the whole list; it leaves trips_ and
 * stops_ in place, so the indexes held by connections stay valid. The city groups need no trips,
 * so an empty network has them too.
 */
#include "journey/day_network.h"

#include "data/record.h"
#include "data/records.h"
#include "query/calendar.h"
#include "query/query_mode.h"
#include "query/result_row.h"
#include "query/running_days.h"
#include "query/transfer_search.h"

#include <algorithm>
#include <optional>

namespace mocheng::journey {
namespace {

using data::Table;

// Minutes of a time text "HHMM" or "HH:MM"; nullopt when it is not one (blank).
std::optional<int> clockOf(std::string_view t) {
    // "0730" and "07:30" both give 450. The colon is accepted only as the third of five
    // characters; a fifth digit or another character gives nullopt.
    char d[4];
    std::size_t n = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t.size() == 5 && i == 2 && t[i] == ':') continue;
        if (t[i] < '0' || t[i] > '9' || n == 4) return std::nullopt;
        d[n++] = t[i];
    }
    if (n != 4) return std::nullopt;
    return ((d[0] - '0') * 10 + (d[1] - '0')) * 60 + (d[2] - '0') * 10 + (d[3] - '0');
}

// One stop of the train's route as the record gives it.
struct RouteStop {
    int station = -1;
    int stopRecord = 0;
    int day = 0;
    // Either may be unset, but a stop with neither never enters the route.
    std::optional<int> arrive, depart;
    bool arrivesDayBefore = false; // reached before midnight, left after it
    std::string_view stationName;
};

// A name no station has: the train-wide rule check matches no station's rules.
constexpr std::string_view kNoStation = "\x01";
// The day numbers a row views.
constexpr std::string_view kDayDigits = "0123456789";

} // namespace

// A negative record count becomes 0, because the count later sizes vectors through an unsigned
// cast.
DayNetwork::DayNetwork(const data::TimetableDb& db, std::chrono::year_month_day date)
    : db_(&db), date_(date), stationCount_(std::max(0, db.recordCount(Table::Stations))) {
    const int trains = db.recordCount(Table::Trains);
    for (int i = 0; i < trains; ++i) addTrain(i);
    sortConnections();
    buildCities();
}

DayNetwork::DayNetwork(const data::TimetableDb& db, std::chrono::year_month_day date, NoTrips)
    : db_(&db), date_(date), stationCount_(std::max(0, db.recordCount(Table::Stations))) {
    // Still needed without trips: cityMates reads mateFirst_ for every station in range.
    buildCities();
}

DayNetwork DayNetwork::empty(const data::TimetableDb& db, std::chrono::year_month_day date) {
    return DayNetwork(db, date, NoTrips{});
}

// Reads the route once, then tries each possible origin day. A run is kept when it passes the
// running checks, serves at least two stops and has a stop whose departure lies in
// 0..kBoardingEnd-1.
void DayNetwork::addTrain(int trainIndex) {
    const std::string_view record = db_->readRecord(Table::Trains, trainIndex);
    if (record.empty()) return;
    data::TrainInfo train;
    data::parseTrain(*db_, record, train);

    // The route once; its runs are copies shifted by whole days.
    std::vector<RouteStop> route;
    const int first = std::max(0, data::toNumber(train.routeFirst()));
    // Both ends are held inside the table; if last falls below first, the loop does not run and
    // the train is dropped for having no route.
    const int last = std::min(data::toNumber(train.routeLast()), db_->recordCount(Table::TrainRoutes) - 1);
    data::StopInfo stop;
    int maxDay = 0;
    for (int j = first; j <= last; ++j) {
        const std::string_view entry = db_->readRecord(Table::TrainRoutes, j);
        if (entry.empty()) continue;
        const int stopIndex = data::numberField(entry, data::TrainRoutesLayout::stopIndex);
        const std::string_view stopRecord = db_->readRecord(Table::Stops, stopIndex);
        if (stopRecord.empty()) continue;
        data::parseStop(*db_, stopRecord, stop);
        RouteStop s;
        s.station = data::toNumber(stop.stationIndex);
        // Keeps the station index of every TripStop within 0..stationCount_-1.
        if (s.station < 0 || s.station >= stationCount_) continue;
        s.stopRecord = stopIndex;
        s.day = data::toNumber(stop.dayOffset);
        s.arrive = clockOf(stop.arriveTime);
        s.depart = clockOf(stop.departTime);
        if (!s.arrive && !s.depart) continue;
        // As the row builder counts a journey's days.
        s.arrivesDayBefore = s.arrive && s.depart && *s.arrive > *s.depart;
        s.stationName = data::stationNameOf(*db_, s.station);
        maxDay = std::max(maxDay, s.day);
        route.push_back(s);
    }
    if (route.size() < 2) return;

    // A train without rules skips both the train-wide check and the check at each stop.
    const bool hasRules = train.dayRuleFirst() != data::kNone5;
    const query::Day travel{date_};
    query::ResultRow run, atStop;
    // Starting at -maxDay brings in runs that left earlier but are still under way on the travel
    // date: with maxDay 1 the origin days are -1, 0, 1 and 2.
    for (int originDay = -maxDay; originDay < kBoardingDays; ++originDay) {
        const query::Day origin = travel + std::chrono::days{originDay};
        // Runs on that date as --running-only judges a row leaving the first station.
        run.fromDay = kDayDigits.substr(0, 1);
        run.toDay = run.fromDay;
        query::evaluateRunningDays(run, train, std::chrono::year_month_day{origin});
        if (run.runStatus != 1) continue;
        if (hasRules) {
            run.fromStation = kNoStation;
            run.toStation = kNoStation;
            // Midnight is a placeholder here, since only the run status is read from this check.
            run.departTime = query::RowTime::ofMinutes(0);
            run.arriveTime = run.departTime;
            query::applyDayRules(*db_, run, std::chrono::year_month_day{origin}, query::QueryMode::StationToStation);
            if (run.runStatus != 1) continue;
        }

        Trip trip;
        trip.train = trainIndex;
        trip.originDay = originDay;
        // Stops go straight into the shared array; this index marks where to cut it back if the
        // run is rejected.
        trip.firstStop = static_cast<int>(stops_.size());
        bool boardable = false;
        for (const RouteStop& s : route) {
            // Copies, because a rule may change the times for this run while the route serves the
            // other runs too.
            std::optional<int> arrive = s.arrive, depart = s.depart;
            const int dayStart = (originDay + s.day) * 1440;
            if (hasRules) {
                // The stop's own rules on the date the train is there, as a row from or to
                // this stop has them applied: a cancelled stop is not served, a changed
                // time is the time.
                atStop = run;
                // The row starts from run again at each stop, so a cancellation or changed time
                // does not carry over to the next one.
                atStop.fromStation = s.stationName;
                atStop.toStation = s.stationName;
                // The clamp keeps the one-digit view inside kDayDigits; the date used for the
                // rules below takes the unclamped day.
                atStop.fromDay = kDayDigits.substr(static_cast<std::size_t>(std::clamp(s.day, 0, 9)), 1);
                atStop.toDay = atStop.fromDay;
                // A missing time is passed as 0 but never taken back below, so the placeholder
                // can't become a real arrival or departure.
                atStop.departTime = query::RowTime::ofMinutes(depart.value_or(0));
                atStop.arriveTime = query::RowTime::ofMinutes(arrive.value_or(0));
                const query::Day there = origin + std::chrono::days{s.day};
                query::applyDayRules(*db_, atStop, std::chrono::year_month_day{there},
                                     query::QueryMode::StationToStation);
                // A stop left out here joins its neighbours: the connection runs from the previous
                // served stop to the next one.
                if (atStop.runStatus != 1) continue;
                if (depart) depart = atStop.departTime.clock().value_or(*depart);
                if (arrive) arrive = atStop.arriveTime.clock().value_or(*arrive);
            }
            TripStop t;
            t.station = s.station;
            t.stopRecord = s.stopRecord;
            // A missing time takes the other one, so a last stop with only an arrival departs at
            // that same minute.
            t.depart = dayStart + depart.value_or(arrive.value_or(0));
            // With dayStart 1440, arrival 23:58 and departure 00:03, the departure is 1443 and the
            // arrival 1440 + 1438 - 1440 = 1438, five minutes earlier.
            t.arrive = dayStart + arrive.value_or(depart.value_or(0)) - (s.arrivesDayBefore ? 1440 : 0);
            // Never leave a stop before reaching it, nor reach it before the previous one.
            if (trip.stopCount > 0) t.arrive = std::max(t.arrive, stops_.back().depart);
            t.depart = std::max(t.depart, t.arrive);
            if (t.depart >= 0 && t.depart < kBoardingEnd) boardable = true;
            stops_.push_back(t);
            ++trip.stopCount;
        }
        if (trip.stopCount < 2 || !boardable) {
            // The trip is not in trips_ yet, so nothing refers to the stops removed here.
            stops_.resize(static_cast<std::size_t>(trip.firstStop));
            continue;
        }
        const int tripIndex = static_cast<int>(trips_.size());
        trips_.push_back(trip);
        // A trip of n stops has n - 1 pairs. Pairs left out for an early departure still count in
        // pos, which therefore always matches the index into stopsOf.
        for (int p = 0; p + 1 < trip.stopCount; ++p) {
            const TripStop& a = stops_[static_cast<std::size_t>(trip.firstStop + p)];
            const TripStop& b = stops_[static_cast<std::size_t>(trip.firstStop + p + 1)];
            // A journey starts on the travel date: nothing before it is ever ridden.
            if (a.depart >= 0) connections_.push_back({tripIndex, p, a.station, b.station, a.depart, b.arrive});
        }
    }
}

// Latest departure first, by buckets of one minute; within one minute by arrival (latest
// first), then trip and position, so that a trip's later connection comes first.
void DayNetwork::sortConnections() {
    // The smallest and largest elements are dereferenced below, which an empty list does not have.
    if (connections_.empty()) return;
    const auto [lo, hi] =
        std::minmax_element(connections_.begin(), connections_.end(),
                            [](const Connection& a, const Connection& b) { return a.depart < b.depart; });
    const int latest = hi->depart;
    const auto bucket = [latest](const Connection& c) { return static_cast<std::size_t>(latest - c.depart); };
    // One slot for each minute from latest to earliest, plus an end mark. Departures 480, 485, 485
    // fall into buckets 5, 0, 0; after the sums start is 0,2,2,2,2,2,3, so bucket 0 covers
    // positions 0 and 1, and bucket 5 position 2.
    std::vector<int> start(bucket(*lo) + 2, 0);
    for (const Connection& c : connections_) ++start[bucket(c) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<Connection> sorted(connections_.size());
    // These write positions move forward as buckets fill, while start keeps the bounds for the
    // sort below.
    std::vector<int> at(start.begin(), start.end() - 1);
    for (const Connection& c : connections_) sorted[static_cast<std::size_t>(at[bucket(c)]++)] = c;
    for (std::size_t b = 0; b + 1 < start.size(); ++b)
        if (start[b + 1] - start[b] > 1)
            std::sort(sorted.begin() + start[b], sorted.begin() + start[b + 1],
                      [](const Connection& a, const Connection& c) {
                          // Arrivals can tie within one trip as well: if positions 3 and 4 both
                          // run from 600 to 600, pos puts 4 first.
                          if (a.arrive != c.arrive) return a.arrive > c.arrive;
                          if (a.trip != c.trip) return a.trip < c.trip;
                          return a.pos > c.pos;
                      });
    connections_ = std::move(sorted);
}

void DayNetwork::buildCities() {
    std::vector<int> city(static_cast<std::size_t>(stationCount_));
    // A station without a base counts as its own city, and so shares a group with the stations
    // that have it as their base.
    for (int s = 0; s < stationCount_; ++s)
        city[static_cast<std::size_t>(s)] = query::baseStationOf(*db_, data::stationNameOf(*db_, s)).value_or(s);
    std::vector<int> byCity(static_cast<std::size_t>(stationCount_));
    for (int s = 0; s < stationCount_; ++s) byCity[static_cast<std::size_t>(s)] = s;
    // Brings each city's stations together; the stable sort keeps them in ascending order, so the
    // lists of mates ascend too.
    std::stable_sort(byCity.begin(), byCity.end(), [&](int a, int b) {
        return city[static_cast<std::size_t>(a)] < city[static_cast<std::size_t>(b)];
    });
    mateFirst_.assign(static_cast<std::size_t>(stationCount_) + 1, 0);
    // Stations sharing a city, each listing the others.
    std::vector<std::vector<int>> matesOf(static_cast<std::size_t>(stationCount_));
    // i to j spans one city. Three stations there give each of them two mates, six entries in all;
    // a lone station gets none.
    for (std::size_t i = 0; i < byCity.size();) {
        std::size_t j = i;
        while (j < byCity.size() &&
               city[static_cast<std::size_t>(byCity[j])] == city[static_cast<std::size_t>(byCity[i])])
            ++j;
        for (std::size_t a = i; a < j; ++a)
            for (std::size_t b = i; b < j; ++b)
                if (a != b) matesOf[static_cast<std::size_t>(byCity[a])].push_back(byCity[b]);
        i = j;
    }
    // Flattens the lists into one array with offsets. If stations 0 and 2 of three share a city,
    // mateFirst_ is 0,1,1,2 and station 1 has an empty range.
    for (int s = 0; s < stationCount_; ++s) {
        mateFirst_[static_cast<std::size_t>(s)] = static_cast<int>(mates_.size());
        const auto& m = matesOf[static_cast<std::size_t>(s)];
        mates_.insert(mates_.end(), m.begin(), m.end());
    }
    // Closes the last station's range, since cityMates reads the entry after the station's own.
    mateFirst_[static_cast<std::size_t>(stationCount_)] = static_cast<int>(mates_.size());
}

// The span points into mates_ and must not outlive the network. An index out of range gives an
// empty span.
std::span<const int> DayNetwork::cityMates(int station) const {
    if (station < 0 || station >= stationCount_) return {};
    const auto b = static_cast<std::size_t>(mateFirst_[static_cast<std::size_t>(station)]);
    const auto e = static_cast<std::size_t>(mateFirst_[static_cast<std::size_t>(station) + 1]);
    return std::span<const int>(mates_).subspan(b, e - b);
}

} // namespace mocheng::journey
