// The services of the generated network: for each kind of train, journeys between cities
// drawn by their weight along the shortest path, the stops a train of that kind makes, its
// timetable in both directions and its numbers. Rules, cycles and versions are added in
// generate_calendar.cpp.

#include "tools/generate_services.h"

#include <algorithm>

namespace mocheng::tools::generator {
namespace {

// How each kind of train runs. Stop chances are per mille; cities among the `alwaysTop`
// heaviest are always served.
const KindSpec kKinds[] = {
    //  prefix class seats  ac  minKm maxKm top city town kmh  dwell  hours   fast
    {"G", 'G', "0600", '1', 300, 2400, 60, 850, 55, 235, 2, 3, 6, 19, true},
    {"D", 'D', "0600", '1', 200, 1600, 80, 950, 200, 165, 2, 4, 6, 20, true},
    {"C", '8', "0600", '1', 60, 400, 9999, 1000, 800, 150, 1, 2, 6, 21, true},
    {"Z", '1', "1011", '1', 900, 2800, 12, 400, 20, 120, 4, 8, 17, 22, false},
    {"T", '2', "1011", '1', 600, 2600, 40, 900, 200, 95, 3, 10, 0, 23, false},
    {"K", 'A', "1011", '1', 700, 3200, 9999, 1000, 780, 75, 2, 12, 0, 23, false},
    {"", '3', "1010", '0', 500, 2600, 9999, 1000, 920, 60, 1, 6, 5, 21, false},
    {"L", 'A', "1011", '1', 400, 2400, 60, 800, 60, 80, 3, 10, 0, 23, false},
    {"", '4', "1000", '0', 1, 9999, 9999, 1000, 1000, 50, 1, 2, 5, 20, false},
};

constexpr int kMaxStops = 99;

int clock(int minute) { return minute % 1440 / 60 * 100 + minute % 60; }

std::string hhmm(int minute) {
    const int c = clock(minute);
    std::string s = std::to_string(c);
    return std::string(4 - s.size(), '0') + s;
}

} // namespace

const KindSpec& kindSpec(Kind k) { return kKinds[int(k)]; }

// The stations a train of this kind calls at on the path between two cities, in order.
std::vector<PlannedStop> ServicePlanner::planStops(Kind kind, const std::vector<int>& path, int from) {
    const KindSpec& spec = kindSpec(kind);
    std::vector<PlannedStop> stops;
    int city = from, km = 0, specialKm = 0;
    auto cityStop = [&](int c, bool end) {
        const City& cc = geo_.cities[std::size_t(c)];
        const bool heavy = c < spec.alwaysTop;
        if (!end && !heavy && !rnd_.perMille(spec.cityPerMille)) return;
        const auto& choice = spec.fast ? cc.fastStations : cc.plainStations;
        const int station = choice[std::size_t(rnd_.between(0, int(choice.size()) - 1))];
        stops.push_back({station, km, specialKm, true, c});
    };
    cityStop(city, true);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Line& l = geo_.lines[std::size_t(path[i])];
        const bool forward = l.a == city;
        const int n = int(l.towns.size());
        for (int t = 0; t < n; ++t) {
            const int k = forward ? t : n - 1 - t;
            const int along = forward ? l.townKm[std::size_t(k)] : l.km - l.townKm[std::size_t(k)];
            if (!rnd_.perMille(spec.townPerMille)) continue;
            const int at = km + along;
            stops.push_back({l.towns[std::size_t(k)], at, specialKm + (l.specialTariff ? along : 0), false, -1});
        }
        km += l.km;
        if (l.specialTariff) specialKm += l.km;
        city = forward ? l.b : l.a;
        cityStop(city, i + 1 == path.size());
    }
    // Too many for a route: leave out towns, every other one, until it fits.
    while (int(stops.size()) > kMaxStops) {
        std::vector<PlannedStop> kept;
        bool drop = false;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const bool end = i == 0 || i + 1 == stops.size();
            if (!end && !stops[i].city && (drop = !drop)) continue;
            kept.push_back(stops[i]);
        }
        if (kept.size() == stops.size()) kept.erase(kept.begin() + 1); // only cities left
        stops = std::move(kept);
    }
    return stops;
}

// Times of one direction: departure at `start` minutes after midnight of day 0.
void ServicePlanner::timetable(Kind kind, const std::vector<PlannedStop>& planned, int start, TrainSource& t,
                               const std::vector<std::string>& numbers, int switchAt) {
    const KindSpec& spec = kindSpec(kind);
    int minute = start;
    t.stops.clear();
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const PlannedStop& p = planned[i];
        StopSource s;
        s.station = geo_.stations[std::size_t(p.station)].name;
        s.km = p.km;
        if (i > 0) {
            const int gap = p.km - planned[i - 1].km;
            minute += (gap * 60 + spec.kmh - 1) / spec.kmh + 2;
            s.arrive = hhmm(minute);
        }
        if (i + 1 < planned.size()) {
            const bool big = p.isCity && p.city < 40;
            const int dwell =
                rnd_.between(spec.dwellMin, spec.dwellMax) + (big && !spec.fast ? rnd_.between(3, 10) : 0);
            if (i > 0) minute += dwell;
            s.depart = hhmm(minute);
        }
        s.day = minute / 1440;
        s.number = numbers[switchAt >= 0 && int(i) >= switchAt ? 1 : 0];
        t.stops.push_back(std::move(s));
    }
}

std::vector<PlannedStop> reversed(const std::vector<PlannedStop>& planned) {
    const int total = planned.back().km, special = planned.back().specialKm;
    std::vector<PlannedStop> back(planned.rbegin(), planned.rend());
    for (PlannedStop& p : back) {
        p.km = total - p.km;
        p.specialKm = special - p.specialKm;
    }
    return back;
}

// A journey between two cities drawn by weight whose path length suits the kind.
bool ServicePlanner::drawJourney(Kind kind, int& from, int& to, std::vector<int>& path) {
    const KindSpec& spec = kindSpec(kind);
    for (int attempt = 0; attempt < 400; ++attempt) {
        from = rnd_.weighted(cumulativeWeight_);
        to = rnd_.weighted(cumulativeWeight_);
        if (from == to) continue;
        const int km = geo_.distance[std::size_t(from)][std::size_t(to)];
        const int slack = attempt / 100 * 150; // widen the window when nothing fits
        if (km < 0 || km < spec.minKm - slack || km > spec.maxKm + slack) continue;
        path = geo_.pathLines(from, to);
        return true;
    }
    return false;
}

ServicePlanner::ServicePlanner(Random& rnd, const Geography& geo) : rnd_(rnd), geo_(geo) {
    std::int64_t sum = 0;
    for (const City& c : geo.cities) cumulativeWeight_.push_back(sum += c.weight);
}

// High-speed and intercity trains run by day: they leave late enough in the morning and
// early enough to arrive before midnight, when the journey allows.
int ServicePlanner::departureMinute(Kind kind, const std::vector<PlannedStop>& route) {
    const KindSpec& spec = kindSpec(kind);
    int last = spec.lastHour * 12 + 11;
    if (spec.fast) {
        int longest = 0; // the journey with the longest dwells
        for (std::size_t i = 1; i < route.size(); ++i)
            longest += (route[i].km - route[i - 1].km) * 60 / spec.kmh + 3 + spec.dwellMax;
        last = std::clamp((23 * 60 + 40 - longest) / 5, spec.firstHour * 12, last);
    }
    return rnd_.between(spec.firstHour * 12, last) * 5;
}

// Both trains of a service: the outbound one with the odd number(s), the return one
// with the even number(s), on the same stations in the opposite order.
Service ServicePlanner::makeService(Kind kind, const std::vector<PlannedStop>& planned, NumberPlan numbers) {
    Service s;
    s.kind = kind;
    s.planned = planned;
    const KindSpec& spec = kindSpec(kind);
    for (int dir = 0; dir < 2; ++dir) {
        TrainSource& t = s.trains[dir];
        const auto& nums = numbers.directions[dir];
        t.id = nums[0] + (numbers.idSuffix.empty() ? "" : numbers.idSuffix);
        t.numbers = nums.size() > 1 ? nums[0] + "/" + nums[1] : nums[0];
        t.classCode = spec.classCode;
        t.seats = spec.seats;
        t.airConditioned = spec.airCon;
        t.validFrom = kTimetableStart;
        t.validTo = kTimetableEnd;
        const auto route = dir == 0 ? planned : reversed(planned);
        const int switchAt = nums.size() > 1 ? int(route.size()) / 2 : -1;
        timetable(kind, route, departureMinute(kind, route), t, nums, switchAt);
        s.routes[dir] = route;
    }
    return s;
}

} // namespace mocheng::tools::generator
