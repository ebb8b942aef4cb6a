// Fare data of the generated network: scales for the lines with their own prices, the
// fare tables of the high-speed and intercity trains (station fares, or dated rules with
// keyed fares shared along a corridor), dated adjustments and berth-fee exemptions.

#include "tools/generate_parts.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace mocheng::tools::generator {
namespace {

constexpr int kScaleCount = 6;
constexpr int kScaleMaxKm = 4400;

int capped(long long v) { return int(std::clamp<long long>(v, 0, 999)); }

// Amounts grow with the distance and with the scale's own rate.
void addScales(NetworkSource& net) {
    for (int s = 0; s < kScaleCount; ++s) {
        const int rate = 100 + 15 * s; // per cent of the plain rate
        for (int from = 1; from <= kScaleMaxKm;) {
            const int width = from <= 200 ? 10 : from <= 1000 ? 20 : 50;
            BandSource b;
            b.scale = std::to_string(301 + s);
            b.fromKm = from;
            b.toKm = from + width - 1;
            const long long mid = (b.fromKm + b.toKm) / 2;
            const long long hard = mid * 45 * rate / 100000 + 1;
            b.plain = {capped(hard),
                       capped(hard * 18 / 10),
                       capped(mid * 12 * rate / 100000),
                       capped(mid * 50 / 1000 + 10),
                       capped(mid * 53 / 1000 + 11),
                       capped(mid * 56 / 1000 + 12),
                       capped(mid * 85 / 1000 + 15),
                       capped(mid * 90 / 1000 + 17),
                       capped(mid * 10 / 1000)};
            for (std::size_t i = 0; i < b.plain.size(); ++i) b.airCon[i] = capped(b.plain[i] * 125LL / 100);
            net.bands.push_back(b);
            from += width;
        }
    }
}

// Tenths of a yuan at `rate` tenths per ten kilometres, rounded to half a yuan.
int tenths(int km, int rate) {
    const long long t = (long long)km * rate / 10;
    return int(std::min<long long>(99995, (t + 2) / 5 * 5));
}

std::array<int, kFareAmounts> seatFares(int km, int rate) {
    std::array<int, kFareAmounts> f{};
    f[7] = tenths(km, rate);           // second class
    f[8] = tenths(km, rate * 16 / 10); // first class
    return f;
}

void addStationFares(const TrainSource& t, int rate, NetworkSource& net) {
    for (std::size_t i = 0; i < t.stops.size(); ++i)
        for (std::size_t j = i + 1; j < t.stops.size(); ++j) {
            StationFareSource f;
            f.from = t.stops[i].station;
            f.to = t.stops[j].station;
            f.train = t.id;
            f.fares = seatFares(t.stops[j].km - t.stops[i].km, rate);
            net.stationFares.push_back(f);
        }
}

// Trains priced by dated rules share their keyed fares with the other trains of the same
// corridor: one key for the ordinary price, the next for the peak days.
class KeyedFareBook {
public:
    int corridorKey(const TrainSource& t) {
        auto ends = std::minmax(t.stops.front().station, t.stops.back().station);
        const auto [it, added] = keys_.emplace(std::pair(ends.first, ends.second), next_);
        if (added) next_ += 2;
        return it->second;
    }
    void add(const TrainSource& t, int key, int rate, NetworkSource& net) {
        for (std::size_t i = 0; i < t.stops.size(); ++i)
            for (std::size_t j = i + 1; j < t.stops.size(); ++j) {
                if (!seen_.emplace(t.stops[i].station, t.stops[j].station, key).second) continue;
                KeyedFareSource f;
                f.from = t.stops[i].station;
                f.to = t.stops[j].station;
                f.key = std::to_string(key);
                f.fares = seatFares(t.stops[j].km - t.stops[i].km, rate);
                net.keyedFares.push_back(f);
            }
    }

private:
    std::map<std::pair<std::string, std::string>, int> keys_;
    std::set<std::tuple<std::string, std::string, int>> seen_;
    int next_ = 1;
};

void addTrainTables(Random& rnd, NetworkSource& net) {
    KeyedFareBook book;
    for (TrainSource& t : net.trains) {
        if (t.perCategory) continue;
        const std::string& code = t.categories[0].tariff;
        const int rate = t.classCode == 'G' ? 46 : 40; // tenths of a yuan per 10 km
        if (code == "8") {
            // A few trains have no table yet and fall back to the distance tariff.
            if (!rnd.perMille(15)) addStationFares(t, rate, net);
        } else if (code == "7") {
            const int key = book.corridorKey(t);
            FareRuleSource ordinary;
            ordinary.from = t.validFrom;
            ordinary.to = t.validTo;
            ordinary.scope = 'z';
            ordinary.key = std::to_string(key);
            t.fareRules.push_back(ordinary);
            book.add(t, key, rate, net);
            if (rnd.perMille(300)) {
                FareRuleSource peak = ordinary;
                peak.scope = 'O';
                peak.cycle = 7;
                peak.mask = 0b0010001; // two days of the week
                peak.key = std::to_string(key + 1);
                t.fareRules.push_back(peak);
                book.add(t, key + 1, rate * 11 / 10, net);
            }
        }
    }
}

void addAdjustments(Random& rnd, NetworkSource& net) {
    for (const TrainSource& t : net.trains) {
        if (t.classCode == '4' || !rnd.perMille(35)) continue;
        const int kit = rnd.between(0, 2);
        AdjustmentSource a;
        a.train = t.id;
        if (kit == 0) { // the spring festival
            a.from = "20270120";
            a.to = "20270228";
            a.all = rnd.between(110, 120);
        } else if (kit == 1) { // quiet weeks before it
            a.from = "20261215";
            a.to = "20270105";
            a.all = rnd.between(85, 95);
        } else { // cheaper berths in March
            a.from = "20270301";
            a.to = "20270331";
            a.hardSleeper = rnd.between(80, 95);
            a.softSleeper = rnd.between(85, 95);
        }
        net.adjustments.push_back(a);
        if (kit == 0 && rnd.perMille(400)) {
            AdjustmentSource after = a;
            after.from = "20270301";
            after.to = "20270315";
            after.all = 95;
            net.adjustments.push_back(after);
        }
    }
}

void addExemptions(Random& rnd, const Geography& geo, NetworkSource& net) {
    std::set<std::pair<int, int>> used;
    for (int i = 0; i < 24; ++i) {
        const int station = rnd.between(0, int(geo.stations.size()) - 1);
        const int code = rnd.between(145, 150);
        if (!used.emplace(code, station).second) continue;
        net.exempt.push_back({std::to_string(code), geo.stations[std::size_t(station)].name, {}});
    }
}

} // namespace

void addFares(Random& rnd, const Geography& geo, NetworkSource& net) {
    addScales(net);
    addTrainTables(rnd, net);
    addAdjustments(rnd, net);
    addExemptions(rnd, geo, net);
}

} // namespace mocheng::tools::generator
