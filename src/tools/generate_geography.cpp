// The map of the generated network: cities scattered over a plane with a few large ones,
// each joined to its nearest neighbours by a line with towns along it, and the shortest
// paths between every two cities.

#include "tools/generate_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <queue>
#include <tuple>

namespace mocheng::tools::generator {
namespace {

constexpr int kWidth = 3600, kHeight = 3000; // km
constexpr int kMinCityGap = 55;
constexpr int kNeighbours = 3;

// Whole numbers only, so that no platform's floating point can move a line by a kilometre.
std::int64_t integerRoot(std::int64_t v) {
    std::int64_t r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

int distanceKm(const City& a, const City& b) {
    const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
    return int((integerRoot(dx * dx + dy * dy) * 12 + 5) / 10); // lines are not straight
}

void placeCities(Random& rnd, const NetworkShape& shape, NameMaker& names, Geography& g) {
    for (int tries = 0; int(g.cities.size()) < shape.cities; ++tries) {
        City c;
        c.x = rnd.between(0, kWidth);
        c.y = rnd.between(0, kHeight);
        const bool crowded = std::any_of(g.cities.begin(), g.cities.end(), [&](const City& o) {
            return std::abs(o.x - c.x) < kMinCityGap && std::abs(o.y - c.y) < kMinCityGap;
        });
        if (crowded && tries < shape.cities * 50) continue;
        // A few large cities, many small ones: the weight falls with the rank.
        const int rank = int(g.cities.size());
        c.weight = 2'000'000 / (rank + 3) + 500;
        c.province = std::min(names.provinceCount() - 1, c.x / (kWidth / 5 + 1) * 4 + c.y / (kHeight / 4 + 1));
        g.cities.push_back(c);
    }
    g.byWeight.resize(g.cities.size());
    std::iota(g.byWeight.begin(), g.byWeight.end(), 0); // made heaviest first
}

int addStation(Geography& g, const PlaceName& n, int city, const NameMaker& names, int province) {
    StationSource s;
    s.name = n.name;
    s.initials = n.initials;
    s.province = names.provinceName(province);
    g.stations.push_back(std::move(s));
    g.cityOfStation.push_back(city);
    return int(g.stations.size()) - 1;
}

// The largest cities have several stations; high-speed trains use the southern and western
// ones, the others the plain-named station and the eastern and northern ones.
void nameCities(Random& rnd, NameMaker& names, Geography& g) {
    for (std::size_t i = 0; i < g.cities.size(); ++i) {
        City& c = g.cities[i];
        const PlaceName base = names.fresh(rnd, false);
        c.stations.push_back(addStation(g, base, int(i), names, c.province));
        const int extra = i < 6 ? 4 : i < 16 ? 3 : i < 36 ? 2 : i < 70 ? 1 : 0;
        static constexpr int kOrder[] = {1, 2, 0, 3}; // 南, 西, 东, 北
        for (int k = 0; k < extra; ++k)
            c.stations.push_back(addStation(g, names.directional(base, kOrder[k]), int(i), names, c.province));
        for (std::size_t k = 0; k < c.stations.size(); ++k) {
            const int dir = k == 0 ? -1 : kOrder[k - 1];
            if (dir == 1 || dir == 2)
                c.fastStations.push_back(c.stations[k]);
            else
                c.plainStations.push_back(c.stations[k]);
        }
        if (c.fastStations.empty()) c.fastStations.push_back(c.stations[0]);
    }
}

void joinCities(Random& rnd, Geography& g) {
    const int n = int(g.cities.size());
    std::vector<std::pair<int, int>> pairs; // (a, b), a < b
    for (int a = 0; a < n; ++a) {
        std::vector<std::pair<int, int>> near; // (km, city)
        for (int b = 0; b < n; ++b)
            if (b != a) near.emplace_back(distanceKm(g.cities[a], g.cities[b]), b);
        std::sort(near.begin(), near.end());
        for (int k = 0; k < kNeighbours && k < int(near.size()); ++k)
            pairs.emplace_back(std::min(a, near[k].second), std::max(a, near[k].second));
    }
    // Join what is still apart through its nearest pair of cities.
    std::vector<int> part(n);
    auto find = [&](int x) {
        while (part[x] != x) x = part[x] = part[part[x]];
        return x;
    };
    for (;;) {
        std::iota(part.begin(), part.end(), 0);
        for (auto [a, b] : pairs) part[find(a)] = find(b);
        int best = -1, ba = 0, bb = 0;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (find(a) != find(b)) {
                    const int d = distanceKm(g.cities[a], g.cities[b]);
                    if (best < 0 || d < best) std::tie(best, ba, bb) = std::tuple(d, a, b);
                }
        if (best < 0) break;
        pairs.emplace_back(ba, bb);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    g.linesOf.assign(std::size_t(n), {});
    for (auto [a, b] : pairs) {
        Line l;
        l.a = a;
        l.b = b;
        l.km = std::max(15, distanceKm(g.cities[a], g.cities[b]));
        l.specialTariff = rnd.perMille(90);
        g.linesOf[std::size_t(a)].push_back(int(g.lines.size()));
        g.linesOf[std::size_t(b)].push_back(int(g.lines.size()));
        g.lines.push_back(l);
    }
}

// Towns along the lines, spaced so that the network reaches its number of stations.
void placeTowns(Random& rnd, const NetworkShape& shape, NameMaker& names, Geography& g) {
    long long totalKm = 0;
    for (const Line& l : g.lines) totalKm += l.km;
    const long long wanted = std::max<long long>(int(g.lines.size()), shape.stations - int(g.stations.size()) + 40);
    // Gaps in all: one more than towns on every line.
    const long long gaps = wanted + (long long)g.lines.size();
    for (Line& l : g.lines) {
        const int towns = std::max(0, int((l.km * gaps + totalKm / 2) / totalKm) - 1);
        for (int t = 1; t <= towns; ++t) {
            const int at = int((2LL * l.km * t + towns + 1) / (2LL * (towns + 1))) + rnd.between(-3, 3);
            l.townKm.push_back(std::clamp(at, 1, l.km - 1));
            const int province =
                rnd.perMille(500) ? g.cities[std::size_t(l.a)].province : g.cities[std::size_t(l.b)].province;
            l.towns.push_back(addStation(g, names.fresh(rnd, rnd.perMille(300)), -1, names, province));
        }
        std::sort(l.townKm.begin(), l.townKm.end());
    }
}

void shortestPaths(Geography& g) {
    const int n = int(g.cities.size());
    g.previousCity.assign(std::size_t(n), std::vector<int>(std::size_t(n), -1));
    g.previousLine = g.previousCity;
    g.distance.assign(std::size_t(n), std::vector<int>(std::size_t(n), -1));
    for (int s = 0; s < n; ++s) {
        auto& dist = g.distance[std::size_t(s)];
        using Item = std::pair<int, int>; // (km, city): ties go to the lower city number
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        dist[std::size_t(s)] = 0;
        open.emplace(0, s);
        while (!open.empty()) {
            const auto [d, c] = open.top();
            open.pop();
            if (d != dist[std::size_t(c)]) continue;
            for (int li : g.linesOf[std::size_t(c)]) {
                const Line& l = g.lines[std::size_t(li)];
                const int o = l.a == c ? l.b : l.a;
                const int nd = d + l.km;
                if (dist[std::size_t(o)] < 0 || nd < dist[std::size_t(o)]) {
                    dist[std::size_t(o)] = nd;
                    g.previousCity[std::size_t(s)][std::size_t(o)] = c;
                    g.previousLine[std::size_t(s)][std::size_t(o)] = li;
                    open.emplace(nd, o);
                }
            }
        }
    }
}

} // namespace

std::vector<int> Geography::pathLines(int from, int to) const {
    std::vector<int> lines;
    for (int c = to; c != from && c >= 0; c = previousCity[std::size_t(from)][std::size_t(c)])
        lines.push_back(previousLine[std::size_t(from)][std::size_t(c)]);
    std::reverse(lines.begin(), lines.end());
    return lines;
}

Geography makeGeography(Random& rnd, const NetworkShape& shape, NameMaker& names) {
    Geography g;
    placeCities(rnd, shape, names, g);
    nameCities(rnd, names, g);
    joinCities(rnd, g);
    placeTowns(rnd, shape, names, g);
    shortestPaths(g);
    return g;
}

} // namespace mocheng::tools::generator
