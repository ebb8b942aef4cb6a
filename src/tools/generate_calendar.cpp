// What makes the generated trains more than timetables: running-day cycles, validity
// windows, dated rules (suspensions, time changes, cancelled and kept stops), second
// versions after the timetable change, and the tariff codes with their per-category
// kilometres.

#include "tools/generate_services.h"

#include <bit>

namespace mocheng::tools::generator {
namespace {

int minutesOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2)); }

std::string later(const std::string& hhmm, int minutes) {
    const int m = (minutesOf(hhmm) + minutes) % 1440;
    const std::string s = std::to_string(m / 60 * 100 + m % 60);
    return std::string(4 - s.size(), '0') + s;
}

bool conventional(Kind k) { return k == Kind::Direct || k == Kind::Express || k == Kind::Fast || k == Kind::Slow; }

void cycles(Random& rnd, Service& s) {
    if (s.kind == Kind::Local || s.kind == Kind::Temporary) return;
    const int r = rnd.between(0, 999);
    if (r < 25) { // every other day, the return on the days between
        s.trains[0].cycle = s.trains[1].cycle = 2;
        s.trains[0].pattern = 1;
        s.trains[1].pattern = rnd.perMille(700) ? 2 : 1;
    } else if (r < 37) { // some days of the week
        long long mask = 0;
        while (std::popcount(static_cast<unsigned long long>(mask)) < 3) mask |= 1LL << rnd.between(0, 6);
        s.trains[0].cycle = s.trains[1].cycle = 7;
        s.trains[0].pattern = s.trains[1].pattern = mask;
    } else if (r < 42) {
        s.trains[0].cycle = s.trains[1].cycle = 3;
        s.trains[0].pattern = s.trains[1].pattern = 1;
    }
}

void validity(Random& rnd, Service& s) {
    std::string from = kTimetableStart, to = kTimetableEnd;
    if (s.kind == Kind::Temporary) {
        static const char* kStarts[] = {"20261212", "20261218", "20270105", "20270120", "20270201"};
        from = kStarts[rnd.between(0, 4)];
        to = addDays(from, rnd.between(20, 60));
    } else if (s.kind != Kind::Local && rnd.perMille(12)) {
        from = kTimetableChange; // a new service from the timetable change
    }
    for (TrainSource& t : s.trains) {
        t.validFrom = from;
        t.validTo = to;
    }
}

// A stop between the first and the last, where a rule about one station can apply.
const StopSource& innerStop(Random& rnd, const TrainSource& t) {
    return t.stops[std::size_t(rnd.between(1, int(t.stops.size()) - 2))];
}

void dayRules(Random& rnd, TrainSource& t) {
    if (!rnd.perMille(45)) return;
    const int kit = rnd.between(0, 4);
    auto rule = [&](std::string from, std::string to, char kind) {
        DayRuleSource r;
        r.from = std::move(from);
        r.to = std::move(to);
        r.kind = kind;
        return r;
    };
    if (kit == 0) { // suspended over the holidays, with a few days of running inside
        const std::string from = addDays("20270120", rnd.between(0, 10)), to = addDays(from, rnd.between(10, 30));
        if (rnd.perMille(350)) t.dayRules.push_back(rule(addDays(from, 3), addDays(from, 5), '1'));
        t.dayRules.push_back(rule(from, to, '0'));
    } else if (kit == 1) { // a short suspension around the middle of December
        const std::string from = addDays("20261214", rnd.between(0, 6));
        t.dayRules.push_back(rule(from, addDays(from, rnd.between(3, 12)), '0'));
    } else if (kit == 2) { // does not run on some days of the week for a season
        DayRuleSource r = rule(kTimetableStart, "20270331", '0');
        r.cycle = 7;
        r.pattern = (1LL << rnd.between(0, 6)) | (1LL << rnd.between(0, 6));
        t.dayRules.push_back(r);
    }
    if (t.stops.size() < 3) return;
    if (kit == 3) { // works on the line: other times at one station
        const StopSource& s = innerStop(rnd, t);
        DayRuleSource r = rule(addDays("20261210", rnd.between(0, 8)), addDays("20270105", rnd.between(0, 20)), 'P');
        r.station = s.station;
        const int shift = rnd.between(6, 18);
        r.arrive = later(s.arrive, shift);
        r.depart = later(s.depart, shift);
        t.dayRules.push_back(r);
    } else if (kit == 4) { // one station not served for a while, but for a few days
        const StopSource& s = innerStop(rnd, t);
        const std::string from = addDays("20261212", rnd.between(0, 10)), to = addDays(from, rnd.between(15, 40));
        if (rnd.perMille(400)) {
            DayRuleSource keep = rule(addDays(from, 2), addDays(from, 6), 'R');
            keep.station = s.station;
            t.dayRules.push_back(keep);
        }
        DayRuleSource cancel = rule(from, to, 'Q');
        cancel.station = s.station;
        t.dayRules.push_back(cancel);
    }
}

// Tariff codes. High-speed trains are priced by their own fare tables (station fares, or
// dated rules with keyed fares); conventional trains crossing lines with their own fare
// scale carry per-category codes and tariff kilometres on every stop.
void tariffs(Random& rnd, Service& s, Decorations& d) {
    const int stops = int(s.planned.size());
    const bool special = s.planned.back().specialKm > 0;
    const bool perCategory = conventional(s.kind) && special && rnd.perMille(450) &&
                             d.tariffKmStops + 2 * stops <= 95000 && d.extras + 2 <= 9990;
    const char tableCode = s.kind == Kind::Intercity ? '7' : rnd.perMille(800) ? '8' : '7';
    const std::string scale = "30" + std::to_string(rnd.between(1, 6));
    const int code = rnd.between(0, 99);
    const std::string percent1 = rnd.perMille(300) ? std::to_string(rnd.between(1, 4) * 10) : "";
    for (int dir = 0; dir < 2; ++dir) {
        TrainSource& t = s.trains[dir];
        CategorySource& c0 = t.categories[0];
        const bool table = s.kind == Kind::HighSpeed || s.kind == Kind::Intercity;
        c0.tariff.assign(1, table ? tableCode : '1');
        if (s.kind == Kind::MultipleUnit && dir == 0 && rnd.perMille(150)) t.seats = "0601"; // sleeper EMU
        if (s.kind == Kind::MultipleUnit) t.seats = s.trains[0].seats;
        if (!perCategory) continue;
        t.perCategory = true;
        CategorySource& c1 = t.categories[1];
        const char codeOfLine = code < 75 ? '4' : code < 92 ? '5' : '6';
        c1.tariff.assign(1, codeOfLine);
        c1.percent1 = percent1;
        if (codeOfLine != '6') c1.lineCode = scale;
        for (std::size_t i = 0; i < t.stops.size(); ++i) {
            const PlannedStop& p = s.routes[dir][i];
            t.stops[i].tariffKm = std::array<int, kTariffKmCategories>{p.km - p.specialKm, p.specialKm, 0, 0, 0, 0, 0};
        }
    }
    if (perCategory) {
        d.tariffKmStops += 2 * stops;
        d.extras += 2;
    }
}

} // namespace

void decorateService(Random& rnd, Service& s, Decorations& d) {
    cycles(rnd, s);
    validity(rnd, s);
    if (s.kind != Kind::Local)
        for (TrainSource& t : s.trains) dayRules(rnd, t);
    tariffs(rnd, s, d);
}

// The same service after the timetable change: same stations, times moved, valid from the
// change on; the first version ends the day before.
bool makeSecondVersion(Random& rnd, ServicePlanner& planner, const Service& first, Service& second) {
    if (first.kind == Kind::Local || first.kind == Kind::Temporary || !rnd.perMille(25)) return false;
    if (first.trains[0].validFrom != kTimetableStart) return false;
    second = first;
    for (int dir = 0; dir < 2; ++dir) {
        TrainSource& t = second.trains[dir];
        t.id += "v2";
        t.validFrom = kTimetableChange;
        t.dayRules.clear();
        std::vector<std::string> numbers;
        for (const StopSource& s : t.stops)
            if (numbers.empty() || numbers.back() != s.number) numbers.push_back(s.number);
        int switchAt = -1;
        for (std::size_t i = 1; i < t.stops.size(); ++i)
            if (t.stops[i].number != t.stops[i - 1].number) switchAt = int(i);
        const auto tariffKm = t.stops;
        const int start = minutesOf(first.trains[dir].stops[0].depart);
        const int shifted = std::max(0, start + rnd.between(-25, 25));
        planner.timetable(second.kind, second.routes[dir], shifted, t, numbers, switchAt);
        for (std::size_t i = 0; i < t.stops.size(); ++i) t.stops[i].tariffKm = tariffKm[i].tariffKm;
    }
    return true;
}

} // namespace mocheng::tools::generator
