/*
 * Turns a seed and a shape into a complete network by passing one random generator through three
 * stages: geography, trains, then fares. addTrains draws the services kind by kind, adds local
 * pairs along every line while numbers last, and then gives shuttles to city stations still
 * without a train. Each service goes through addService, which decorates it and may split it into
 * two dated versions. The stages must keep their order, since fares are computed from the finished
 * trains, and an added or removed draw shifts the random values of all that follows.
 */
#include "tools/generate.h"

#include "tools/generate_services.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

namespace mocheng::tools {

// Overwrites every field of the national defaults; a field added to NetworkShape keeps its
// national value here until it is set too.
NetworkShape NetworkShape::small() {
    NetworkShape s;
    s.cities = 40;
    s.stations = 260;
    s.highSpeedServices = 100;
    s.multipleUnitServices = 60;
    s.intercityServices = 25;
    s.directServices = 5;
    s.expressServices = 10;
    s.fastServices = 50;
    s.slowServices = 8;
    s.temporaryServices = 4;
    return s;
}

namespace generator {

// Zero padding gives eight characters for a four-digit year, so 2027, 1, 5 becomes 20270105.
// addDays relies on these fixed positions.
std::string dateText(int year, int month, int day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

// Goes through a day count, so month and year ends carry over and negative offsets work: 20270101
// with -1 gives 20261231.
std::string addDays(const std::string& yyyymmdd, int days) {
    using namespace std::chrono;
    const year_month_day d{year{std::stoi(yyyymmdd.substr(0, 4))}, month{unsigned(std::stoi(yyyymmdd.substr(4, 2)))},
                           day{unsigned(std::stoi(yyyymmdd.substr(6, 2)))}};
    const year_month_day r{sys_days{d} + std::chrono::days{days}};
    return dateText(int(r.year()), int(unsigned(r.month())), int(unsigned(r.day())));
}

namespace {

// Train numbers of one prefix, handed out in pairs: odd outbound, even back. A service
// whose number changes half way takes four: K51/K54 out, K53/K52 back.
class Numbering {
public:
    Numbering(std::string prefix, int first) : prefix_(std::move(prefix)), next_(first) {}

    bool take(bool changes, NumberPlan& plan) {
        const int n = next_;
        // Tests the highest number of the whole block before anything changes, so a refusal leaves
        // both plan and next_ as they were. A pair starting at 9997 still fits; one starting at
        // 9999 does not.
        if (n + (changes ? 3 : 1) > 9999) return false;
        const auto number = [&](int v) { return prefix_ + std::to_string(v); };
        if (changes) {
            plan.directions = {std::vector{number(n), number(n + 3)}, std::vector{number(n + 2), number(n + 1)}};
            next_ += 4;
        } else {
            plan.directions = {std::vector{number(n)}, std::vector{number(n + 1)}};
            next_ += 2;
        }
        return true;
    }

private:
    std::string prefix_;
    // Has to start odd: steps of 2 and 4 then keep it odd, which the outbound and return parity
    // depends on.
    int next_;
};

struct KindCount {
    Kind kind;
    int services;
    int firstNumber;
};

// Decoration comes first because makeSecondVersion reads the validity dates it sets and copies the
// decorated service. The first version is cut to end the day before the change only after that
// copy, so the second keeps the original end date.
void addService(Random& rnd, ServicePlanner& planner, Decorations& deco, Service s, std::vector<Service>& services) {
    decorateService(rnd, s, deco);
    Service second;
    const bool versions = makeSecondVersion(rnd, planner, s, second);
    if (versions)
        for (TrainSource& t : s.trains) t.validTo = addDays(kTimetableChange, -1);
    services.push_back(std::move(s));
    if (versions) services.push_back(std::move(second));
}

// A station that no train calls at yet gets a local shuttle to its neighbour on a line.
void serveEveryStation(Random& rnd, const Geography& geo, ServicePlanner& planner, Decorations& deco,
                       std::vector<Service>& services, Numbering& numbers) {
    std::set<int> called;
    for (const Service& s : services)
        for (const PlannedStop& p : s.planned) called.insert(p.station);
    for (int st = 0; st < int(geo.stations.size()); ++st) {
        if (called.count(st)) continue;
        const int city = geo.cityOfStation[std::size_t(st)];
        if (city < 0 || geo.linesOf[std::size_t(city)].empty()) continue; // towns have their local trains
        const Line& l = geo.lines[std::size_t(geo.linesOf[std::size_t(city)][0])];
        const bool fromA = l.a == city;
        PlannedStop next;
        // Towns and their kilometres are stored from end a, so a start at b takes the last town
        // and measures back. On a 100 km line with towns at 30 and 80, the first stop is 30 km
        // from a but 20 km from b.
        if (!l.towns.empty()) {
            next.station = fromA ? l.towns.front() : l.towns.back();
            next.km = fromA ? l.townKm.front() : l.km - l.townKm.back();
        } else {
            next.station = geo.cities[std::size_t(fromA ? l.b : l.a)].stations[0];
            next.km = l.km;
        }
        NumberPlan plan;
        // The numbers continue those of the line locals; once they run out, the remaining stations
        // get no shuttle.
        if (!numbers.take(false, plan)) return;
        const std::vector<PlannedStop> planned{{st, 0, 0, true, city}, next};
        addService(rnd, planner, deco, planner.makeService(Kind::Local, planned, plan), services);
    }
}

// Chains of neighbouring lines that together take in every line once: (first city, lines).
std::vector<std::pair<int, std::vector<int>>> localRoutes(const Geography& geo) {
    constexpr std::size_t kLinesPerRoute = 3;
    std::vector<bool> covered(geo.lines.size(), false);
    std::vector<std::pair<int, std::vector<int>>> routes;
    for (int first = 0; first < int(geo.lines.size()); ++first) {
        if (covered[std::size_t(first)]) continue;
        covered[std::size_t(first)] = true;
        const Line& l = geo.lines[std::size_t(first)];
        std::vector<int> lines{first};
        std::vector<int> visited{l.a, l.b};
        // The route grows only from this end, taking the first uncovered line that leads to an
        // unvisited city. With lines A-B, B-C and C-A, the first route takes A-B and B-C; C-A
        // would return to A, so it starts a route of its own.
        int end = l.b;
        while (lines.size() < kLinesPerRoute) {
            int next = -1;
            for (int li : geo.linesOf[std::size_t(end)]) {
                const Line& n = geo.lines[std::size_t(li)];
                const int other = n.a == end ? n.b : n.a;
                if (covered[std::size_t(li)] || std::find(visited.begin(), visited.end(), other) != visited.end())
                    continue;
                next = li;
                break;
            }
            if (next < 0) break;
            covered[std::size_t(next)] = true;
            lines.push_back(next);
            const Line& n = geo.lines[std::size_t(next)];
            end = n.a == end ? n.b : n.a;
            visited.push_back(end);
        }
        routes.emplace_back(l.a, std::move(lines));
    }
    return routes;
}

} // namespace

void addTrains(Random& rnd, const NetworkShape& shape, const Geography& geo, NetworkSource& net) {
    ServicePlanner planner(rnd, geo);
    // Shared by all services, because the limits on per-category tariffs count over the whole
    // network.
    Decorations deco;
    std::vector<Service> services;
    const KindCount kinds[] = {
        {Kind::HighSpeed, shape.highSpeedServices, 1},    {Kind::MultipleUnit, shape.multipleUnitServices, 1},
        {Kind::Intercity, shape.intercityServices, 1001}, {Kind::Direct, shape.directServices, 1},
        {Kind::Express, shape.expressServices, 1},        {Kind::Fast, shape.fastServices, 1},
        {Kind::Slow, shape.slowServices, 1001},           {Kind::Temporary, shape.temporaryServices, 1},
    };
    for (const KindCount& k : kinds) {
        Numbering numbers(kindSpec(k.kind).prefix, k.firstNumber);
        for (int i = 0; i < k.services; ++i) {
            int from = 0, to = 0;
            std::vector<int> path;
            // A journey that cannot be drawn, or has fewer than two stops, is dropped without
            // using a number, so the counts in shape are upper limits.
            if (!planner.drawJourney(k.kind, from, to, path)) continue;
            const auto planned = planner.planStops(k.kind, path, from);
            if (planned.size() < 2) continue;
            const bool changes = (k.kind == Kind::Fast || k.kind == Kind::Express) && rnd.perMille(80);
            NumberPlan plan;
            // Ends this kind only; the next one has its own Numbering.
            if (!numbers.take(changes, plan)) break;
            addService(rnd, planner, deco, planner.makeService(k.kind, planned, plan), services);
        }
    }
    // Local pairs calling everywhere, each over up to three lines, until every line has one.
    Numbering locals("", 6001);
    for (const auto& [from, lines] : localRoutes(geo)) {
        NumberPlan plan;
        if (!locals.take(false, plan)) break;
        addService(rnd, planner, deco,
                   planner.makeService(Kind::Local, planner.planStops(Kind::Local, lines, from), plan), services);
    }
    serveEveryStation(rnd, geo, planner, deco, services, locals);
    // Flattens the services into single trains, both directions and any second version, and moves
    // them out, so this has to come after serveEveryStation.
    for (Service& s : services)
        for (TrainSource& t : s.trains) net.trains.push_back(std::move(t));
}

} // namespace generator

NetworkSource generateNetwork(std::uint64_t seed, const NetworkShape& shape) {
    generator::Random rnd(seed);
    generator::NameMaker names;
    const generator::Geography geo = generator::makeGeography(rnd, shape, names);
    NetworkSource net;
    net.dataVersion = generator::kDataVersion;
    net.stations = geo.stations;
    generator::addTrains(rnd, shape, geo, net);
    // Needs net.trains filled: it prices their stops and also writes fare rules back into them.
    generator::addFares(rnd, geo, net);
    return net;
}

} // namespace mocheng::tools
