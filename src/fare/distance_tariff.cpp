#include "fare/distance_tariff.h"

#include "fare/fare_text.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace mocheng::fare {
namespace {

// Zone bands: a distance from..to is charged in zones of `width` km at their midpoints,
// the first of which is `firstZone`.
struct ZoneBand {
    double from;
    double to;
    int width;
    int firstZone;
};

constexpr double kNoLimit = 1e300;

constexpr std::array<ZoneBand, 10> kZoneBands = {{
    {-kNoLimit, 200, 10, 5},
    {201, 400, 20, 210},
    {401, 700, 30, 415},
    {701, 1100, 40, 720},
    {1101, 1600, 50, 1125},
    {1601, 2200, 60, 1630},
    {2201, 2900, 70, 2235},
    {2901, 3700, 80, 2940},
    {3701, 4600, 90, 3745},
    {4601, kNoLimit, 100, 4650},
}};

// Base fare tiers: beyond `from` km the fare grows by `perKm` from `startAmount`.
struct BaseTier {
    int upTo;
    int from;
    double perKm;
    double startAmount;
};

constexpr std::array<BaseTier, 6> kBaseTiers = {{
    {200, 0, 0.05861, 0},
    {500, 200, 0.052749, 11.722},
    {1000, 500, 0.046888, 27.5467},
    {1500, 1000, 0.041027, 50.9907},
    {2500, 1500, 0.035166, 71.5042},
    {INT32_MAX, 2500, 0.029305, 106.6702},
}};

} // namespace

int seatClassBits(const data::TrainInfo& train) {
    const std::string_view a = train.classAvailability();
    if (a.size() < 2 || a[1] < '0' || a[1] > '7') return 0;
    return a[1] - '0';
}

TariffClass tariffClassOf(const data::TrainInfo& train) {
    const std::string_view code = train.classCode();
    return {code.empty() ? ' ' : code.front(), seatClassBits(train)};
}

int tariffZone(double km) {
    // The band by the distance as a real number; the zone number toward zero, so 0 km
    // lies in the first zone.
    if (km == km) {
        for (const ZoneBand& b : kZoneBands) {
            if (km >= b.from && km <= b.to) {
                const double first = b.from == -kNoLimit ? 1 : b.from;
                const double k = std::trunc((km - first) / b.width);
                return static_cast<int>(k) * b.width + b.firstZone;
            }
        }
    }
    return 0;
}

double baseFare(int zoneKm) {
    for (const BaseTier& t : kBaseTiers) {
        if (zoneKm <= t.upTo) return (zoneKm - t.from) * t.perKm + t.startAmount;
    }
    return 0;
}

double twoPercentAmount(double base) { return ceilWhole(0.2 * base) * 0.1; }

double secondClassAmount(double km, char classCode) {
    switch (classCode) {
    case 'D': return roundHalfUp(km * 0.2805 * 1.1) * 0.95;
    case '8': return km * 0.48 * 0.95;
    case 'G': return roundHalfUp(km * 0.091827) * 5;
    case 'H': return km * 0.4833 * 0.95;
    default: return km * 0.233;
    }
}

double firstClassAmount(double km, char classCode) {
    switch (classCode) {
    case 'D': return roundHalfUp(km * 0.3366 * 1.1) * 0.95;
    case '8': return km * 0.48 * 1.14;
    case 'G': return roundHalfUp(km * 0.1469232) * 5;
    case 'H': return km * 0.4833 * 1.52;
    default: return km * 0.2796;
    }
}

void computeTariff(double km, const TariffClass& train, TariffAmounts& out) {
    const int zone = tariffZone(km);
    const double base = baseFare(zone);
    const double twoPercent = twoPercentAmount(base);

    if (zone >= 20) {
        out.hardSeat = roundHalfUp(base + twoPercent);
        out.softSeat = roundHalfUp(2 * base + twoPercent);
    } else {
        out.hardSeat = 1;
        out.softSeat = 2;
    }
    // First and second class use the distance itself, not the zone. Short distances get
    // them too, so a short hop never shows the amounts of an earlier, longer journey.
    if (train.hasSecondClass()) out.secondClass = roundHalfUp(twoPercent + secondClassAmount(km, train.classCode));
    if (train.hasFirstClass()) out.firstClass = roundHalfUp(twoPercent + firstClassAmount(km, train.classCode));

    out.express = zone >= 130 ? roundHalfUp(0.2 * base) : 1;
    out.airCon = zone >= 100 ? roundHalfUp(0.25 * base) : 1;

    if (zone >= 400) {
        out.hardUpper = roundHalfUp(1.1 * base);
        out.hardMiddle = roundHalfUp(1.2 * base);
        out.hardLower = roundHalfUp(1.3 * base);
        out.softUpper = roundHalfUp(1.75 * base);
        out.softLower = roundHalfUp(1.95 * base);
    } else {
        out.hardUpper = 24;
        out.hardMiddle = 27;
        out.hardLower = 29;
        out.softUpper = 39;
        out.softLower = 43;
    }
    constexpr double kBerthAmount = 10;
    out.hardUpper += kBerthAmount;
    out.hardMiddle += kBerthAmount;
    out.hardLower += kBerthAmount;
    out.softUpper += kBerthAmount;
    out.softLower += kBerthAmount;
}

double deductionOf(double km) {
    const double tenths = ceilWhole(0.2 * baseFare(tariffZone(km)));
    return 0.5 * ceilWhole(0.2 * tenths);
}

double berthShare(int km) {
    if (km > 300) return 1;
    if (km > 200) return 0.75;
    if (km > 100) return 0.5;
    return 0.25;
}

} // namespace mocheng::fare
