/*
 * Walks the tables of a loaded timetable database and records each broken rule it meets as a
 * Problem with its table, record and a one-line reason. validateTables builds a one-use Validator
 * whose run() takes the table groups in a fixed order and stops between groups once the limit is
 * reached. The passes share the problem list, which also serves as the stop signal, and the set of
 * fare keys, which the fare pass fills and the rule pass reads. formatNotes is separate and lists
 * tolerated oddities instead of damage. openDataFile puts loading, block checks and validation in
 * sequence and empties the store when either of the latter two finds something.
 */
#include "data/validate.h"

#include "data/record.h"
#include "data/station_lookup.h"

#include <array>
#include <optional>
#include <set>

namespace mocheng::data {
namespace {

// All nines at any width, so 9, 999 and 99999 all count. An empty field does not, so it goes on to
// the digit check and is reported there instead of passing as "none".
bool isNone(std::string_view v) { return !v.empty() && v.find_first_not_of('9') == std::string_view::npos; }

// A field's bytes as a reason shows them: a damaged field may hold line breaks, terminal
// control codes or bytes that are no character, so anything but printable ASCII is
// written as \xNN and every reason stays one printable line.
std::string shown(std::string_view v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : v) {
        // The unsigned value is needed for the range test and the shift: with a signed char a byte
        // such as 0xB0 would be negative and b >> 4 would index before the digit table.
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a \x in the result always stands for an escaped byte
        // and never for text of the field. A line feed comes out as \x0A, a backslash as \x5C.
        if (b >= 0x20 && b < 0x7F && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        }
    }
    return out;
}

// Test this before passing the stop fields to range(), which would report the same first > last as
// a reversed range.
bool hasNoStops(std::string_view station) {
    return numberField(station, StationsLayout::firstStop) > numberField(station, StationsLayout::lastStop);
}

// Accepts exactly four spaces or HHMM from 0000 to 2359; 2400 and 1260 fail. The digit test stands
// before toNumber so that only digits are converted.
bool isTimeOrBlank(std::string_view t) {
    if (t == "    ") return true;
    return t.size() == 4 && isAllDigits(t) && toNumber(t.substr(0, 2)) < 24 && toNumber(t.substr(2, 2)) < 60;
}

// Holds the state of one validation. The passes only read the database and add to problems_, so
// once full() is true it stays true.
class Validator {
public:
    Validator(const TimetableDb& db, std::size_t max) : db_(db), max_(max) {}

    // fareTables() must come before rules(), which looks up the keys it collects. If the limit
    // cuts the fare pass short, rules() is skipped, so it never judges by a half-filled key set.
    std::vector<Problem> run() {
        counts();
        if (!full()) initials();
        if (!full()) stations();
        if (!full()) trainNumbers();
        if (!full()) trains();
        if (!full()) stops();
        if (!full()) fareTables();
        if (!full()) rules();
        // A member is not moved on return by itself, so the move is spelled out to avoid a copy.
        // It leaves problems_ unspecified, so a Validator is good for one run.
        return std::move(problems_);
    }

private:
    bool full() const { return problems_.size() >= max_; }
    // Drops whatever comes after the limit, so loops without a full() test still cannot exceed it;
    // the tests in the loops only save work.
    void report(Table t, long long record, std::string reason) {
        if (!full()) problems_.push_back({t, record, std::move(reason)});
    }
    int count(Table t) const { return db_.recordCount(t); }
    std::string_view rec(Table t, int i) const { return db_.readRecord(t, i); }

    // An index field that must name a record of `target`; `noneAllowed` when its all-nines
    // sentinel means "none". Returns the index, or -1.
    int link(Table t, int i, std::string_view r, Field f, std::string_view name, Table target, bool noneAllowed) {
        // The sentinel is tested first because all nines are digits as well. Where it is not
        // allowed, it is treated as an ordinary index and has to fit the table like any other.
        const std::string_view v = field(r, f);
        if (noneAllowed && isNone(v)) return -1;
        // The width test catches a field cut short by a record that ends early: 0034 in a
        // five-digit field is refused, not read as 34.
        if (!isAllDigits(v) || v.size() != f.width) {
            report(t, i,
                   std::string(name) + " \"" + shown(v) + "\" is not a " + std::to_string(f.width) + "-digit index");
            return -1;
        }
        const int n = toNumber(v);
        // Indexes count from 0, so with 120 records 119 is the last good one and 120 is reported.
        if (n >= count(target)) {
            report(t, i,
                   std::string(name) + " " + std::string(v) + " is past the end of " +
                       std::string(kTableName[static_cast<int>(target)]) + " (" + std::to_string(count(target)) +
                       " records)");
            return -1;
        }
        return n;
    }

    // A first..last pair; with `noneAllowed` a sentinel in either field means an empty range,
    // as every reader of such a pair tests.
    bool range(Table t, int i, std::string_view r, Field first, Field last, std::string_view name, Table target,
               bool noneAllowed, int& a, int& b) {
        // An allowed empty range gives false without a report, the same result as a bad one.
        // Callers need not tell them apart, as neither has records to visit.
        if (noneAllowed && (isNone(field(r, first)) || isNone(field(r, last)))) return false;
        // Both ends are linked before either result is looked at, so a pair with two bad fields
        // gets two reports. On a false return a and b may be untouched, -1 or reversed and must
        // not be used.
        a = link(t, i, r, first, std::string(name) + " first", target, false);
        b = link(t, i, r, last, std::string(name) + " last", target, false);
        if (a < 0 || b < 0) return false;
        // Both ends belong to the range, so a equal to b is a range of one record.
        if (a > b) {
            report(t, i, std::string(name) + " range " + std::to_string(a) + ".." + std::to_string(b) + " is reversed");
            return false;
        }
        return true;
    }

    // A wrong count is reported for the table as a whole and does not stop the later passes. They
    // bound their loops by the real count as well as the expected one.
    void counts() {
        if (count(Table::InitialLetters) != InitialLettersLayout::kLetterCount)
            report(Table::InitialLetters, -1,
                   "has " + std::to_string(count(Table::InitialLetters)) + " records instead of 27");
        if (count(Table::TrainNumberRanges) != 10)
            report(Table::TrainNumberRanges, -1,
                   "has " + std::to_string(count(Table::TrainNumberRanges)) + " records instead of 10");
        if (count(Table::StationInitials) != count(Table::Stations))
            report(Table::StationInitials, -1,
                   "has " + std::to_string(count(Table::StationInitials)) + " records but Stations has " +
                       std::to_string(count(Table::Stations)));
    }

    void initials() {
        const int n = count(Table::StationInitials);
        for (int i = 0; i < n; ++i) {
            const std::string_view r = rec(Table::StationInitials, i);
            link(Table::StationInitials, i, r, StationInitialsLayout::stationIndex, "stationIndex", Table::Stations,
                 false);
        }
        // One entry per StationInitials record, -1 until a letter group covers it.
        std::vector<int> letterOf(n, -1);
        for (int l = 0; l < count(Table::InitialLetters) && l < InitialLettersLayout::kLetterCount; ++l) {
            const std::string_view r = rec(Table::InitialLetters, l);
            int a = 0, b = 0;
            if (!range(Table::InitialLetters, l, r, InitialLettersLayout::firstInitial,
                       InitialLettersLayout::lastInitial, "initials", Table::StationInitials, true, a, b))
                continue;
            // range() has checked a and b against StationInitials, so i is also a valid index into
            // letterOf.
            for (int i = a; i <= b; ++i) {
                const auto initials = field(db_.readRecord(Table::StationInitials, i), StationInitialsLayout::initials);
                // Empty initials become a space, which equals no letter, so the record is reported
                // without reading past its end.
                const char c = initials.empty() ? ' ' : initials[0];
                // Folds ASCII a to z by hand, so the result does not depend on the locale. Group 0
                // must then start with A, group 1 with B and so on.
                const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
                if (upper != 'A' + l)
                    report(Table::StationInitials, i,
                           std::string("initials \"") + shown(initials) + "\" lie in the group of letter " +
                               char('A' + l));
                // Set even when the letter is wrong, so a misplaced record is reported once and
                // not again below as lying in no group.
                letterOf[i] = l;
            }
        }
        // Catches gaps between the groups. A group whose range was refused covers nothing, so its
        // records turn up here too unless another group holds them.
        for (int i = 0; i < n && !full(); ++i)
            if (letterOf[i] < 0) report(Table::StationInitials, i, "lies in no group of InitialLetters");
    }

    void stations() {
        std::string previous;
        for (int s = 0; s < count(Table::Stations) && !full(); ++s) {
            const std::string_view r = rec(Table::Stations, s);
            int a = 0, b = 0;
            // first > last: a station that no train calls at; its fields name no stop.
            if (!hasNoStops(r))
                range(Table::Stations, s, r, StationsLayout::firstStop, StationsLayout::lastStop, "stop", Table::Stops,
                      false, a, b);
            // The fare ranges may be "none" through the sentinel, unlike the stop range, which
            // marks emptiness by first > last. The values left in a and b are not used here.
            range(Table::Stations, s, r, StationsLayout::stationFaresFirst, StationsLayout::stationFaresLast,
                  "station fares", Table::StationFares, true, a, b);
            range(Table::Stations, s, r, StationsLayout::keyedFaresFirst, StationsLayout::keyedFaresLast, "keyed fares",
                  Table::KeyedFares, true, a, b);
            const std::string name(field(r, StationsLayout::stationName));
            // Equal names are reported as well, so the order is strict: no two neighbours may
            // differ in case alone.
            if (s > 0 && compareNoCase(previous, name) >= 0)
                report(Table::Stations, s, "is not sorted after the station before it");
            // Updated after a report too, so each station is compared with its direct neighbour
            // and one misplaced name does not condemn all that follow.
            previous = name;
        }
    }

    void trainNumbers() {
        // Both tables share one record layout and differ only in their sort order, so one loop
        // checks them.
        for (Table t : {Table::TrainNumbers, Table::TrainNumbersByDigits}) {
            std::string previous;
            for (int i = 0; i < count(t) && !full(); ++i) {
                const std::string_view r = rec(t, i);
                const int train = link(t, i, r, TrainNumbersLayout::trainIndex, "trainIndex", Table::Trains, false);
                // The number is compared only when the link is good; a bad index has already been
                // reported and names no train to look at.
                if (train >= 0 && !bearsNumber(train, field(r, TrainNumbersLayout::trainNumber)))
                    report(t, i,
                           "names train " + std::to_string(train) + ", which does not bear the number \"" +
                               shown(trimRight(field(r, TrainNumbersLayout::trainNumber))) + "\"");
                const std::string key(field(r, TrainNumbersLayout::trainNumber));
                // The digit table sorts by what follows the first character, which serves only to
                // break ties: K1461 sorts as 1461K. An empty key is kept as it is, since substr(1)
                // would throw on it.
                const std::string sortKey = t == Table::TrainNumbers || key.empty() ? key : key.substr(1) + key[0];
                // Equal keys pass, unlike in the station table, so a number may stand in several
                // records.
                if (i > 0 && sortKey < previous) report(t, i, "is not sorted after the number before it");
                previous = sortKey;
            }
        }
        namespace L = TrainNumberRangesLayout;
        // Range d covers the numbers starting with digit d. For d = 5 the first pair must hold
        // records whose first character is 5, the second pair records whose second character is 5.
        for (int d = 0; d < count(Table::TrainNumberRanges) && d < 10; ++d) {
            const std::string_view r = rec(Table::TrainNumberRanges, d);
            int a = 0, b = 0;
            if (range(Table::TrainNumberRanges, d, r, L::numbersFirst, L::numbersLast, "numbers", Table::TrainNumbers,
                      true, a, b))
                for (int i = a; i <= b; ++i)
                    if (db_.readRecord(Table::TrainNumbers, i).substr(0, 1) != std::string(1, char('0' + d)))
                        report(Table::TrainNumbers, i,
                               "does not begin with the digit of its range " + std::to_string(d));
            if (range(Table::TrainNumberRanges, d, r, L::digitsFirst, L::digitsLast, "digits",
                      Table::TrainNumbersByDigits, true, a, b))
                for (int i = a; i <= b; ++i)
                    if (field(db_.readRecord(Table::TrainNumbersByDigits, i), {1, 1}) != std::string(1, char('0' + d)))
                        report(Table::TrainNumbersByDigits, i,
                               "digit part does not begin with the digit of its range " + std::to_string(d));
        }
    }

    // The train's number text holds a number of the same digits ("K51/K54" bears 54 and
    // K54); letters are left out, as abbreviated joins ("K1461/1462") write them.
    bool bearsNumber(int train, std::string_view key) const {
        // Strips padding and everything before the first digit, so K51 becomes 51. Characters
        // after the digits stay and take part in the comparison.
        const auto digitsOf = [](std::string_view n) {
            n = trimRight(trimLeft(n));
            while (!n.empty() && !(n.front() >= '0' && n.front() <= '9')) n.remove_prefix(1);
            return n;
        };
        const std::string_view wanted = digitsOf(key);
        std::string_view numbers = trimRight(field(db_.readRecord(Table::Trains, train), TrainsLayout::trainNumbers));
        // Takes the text apart at the slashes. For key 1462 and text K1461/1462 the first part
        // gives 1461, which differs, and the second gives 1462, which matches.
        while (!numbers.empty()) {
            const std::size_t slash = numbers.find('/');
            if (digitsOf(numbers.substr(0, slash)) == wanted) return true;
            // Needed to end the loop: npos + 1 wraps to 0, so remove_prefix would take nothing off
            // and the last part would be tested forever.
            if (slash == std::string_view::npos) break;
            numbers.remove_prefix(slash + 1);
        }
        return false;
    }

    void trains() {
        namespace L = TrainsLayout;
        // The whole route table is linked first, so the walk along each train's route below can
        // pass over entries that lead to no stop without reporting them again.
        for (int i = 0; i < count(Table::TrainRoutes) && !full(); ++i)
            link(Table::TrainRoutes, i, rec(Table::TrainRoutes, i), TrainRoutesLayout::stopIndex, "stopIndex",
                 Table::Stops, false);
        for (int ti = 0; ti < count(Table::Trains) && !full(); ++ti) {
            const std::string_view r = rec(Table::Trains, ti);
            const Table T = Table::Trains;
            link(T, ti, r, L::originStation, "originStation", Table::Stations, false);
            link(T, ti, r, L::terminalStation, "terminalStation", Table::Stations, false);
            // The extras link is followed only when the tariff code is exactly the one-character
            // marker. For other trains the field is not looked at.
            if (field(r, L::tariffCode) == std::string_view(&L::kExtrasMarker, 1))
                link(T, ti, r, L::extrasIndex, "extrasIndex", Table::TrainExtras, false);
            link(T, ti, r, L::originStop, "originStop", Table::Stops, false);
            link(T, ti, r, L::terminalStop, "terminalStop", Table::Stops, false);
            int a = 0, b = 0;
            range(T, ti, r, L::dayRuleFirst, L::dayRuleLast, "running-day rules", Table::RunningDayRules, true, a, b);
            range(T, ti, r, L::fareRuleFirst, L::fareRuleLast, "fare rules", Table::TrainFareRules, true, a, b);
            // A test of form only: eight digits pass, whatever day they name.
            for (Field f : {L::validFrom, L::validTo})
                if (!isAllDigits(field(r, f)) || field(r, f).size() != 8)
                    report(T, ti, "date \"" + shown(field(r, f)) + "\" is not eight digits");
            if (numberField(r, L::cycleDays) < 1) report(T, ti, "cycle of " + shown(field(r, L::cycleDays)) + " days");
            // Every train needs a route, so no sentinel is allowed. Without a usable range there
            // is nothing to walk, and the loop goes on to the next train.
            if (!range(T, ti, r, L::routeFirst, L::routeLast, "route", Table::TrainRoutes, false, a, b)) continue;
            std::string previousSeq;
            // Made anew for each train, so the first stop of a route is not measured against the
            // last stop of the train before.
            RouteValues values;
            for (int e = a; e <= b; ++e) {
                const int stop = numberField(db_.readRecord(Table::TrainRoutes, e), TrainRoutesLayout::stopIndex);
                const auto s = db_.readRecord(Table::Stops, stop);
                if (s.empty()) continue; // reported with TrainRoutes
                // The link has to hold both ways: the route entry names the stop, and the stop
                // must name this train.
                if (numberField(s, StopsLayout::trainIndex) != ti)
                    report(Table::TrainRoutes, e, "names a stop of another train");
                const std::string seq(field(s, StopsLayout::stopSeq));
                // Text order equals number order here because stopSeq is two digits, which stops()
                // checks. Repeats are reported too: 01, 02, 02 fails at the third entry.
                if (e > a && seq <= previousSeq) report(Table::TrainRoutes, e, "is not in route order");
                previousSeq = seq;
                routeValues(stop, s, values);
            }
        }
    }

    // What a stop carries forward along its route: the distances and the last moment.
    struct RouteValues {
        // -1 means no stop has been seen yet, so the first one has nothing to be less than.
        int km = -1;
        std::optional<std::array<int, 7>> tariffKm;
        std::optional<int> moment; // minutes from midnight of the day the train leaves
    };

    // Distances never decrease along a route (the tariff kilometres are cumulative too);
    // days and times run forward, and no leg or stay lasts a day or more.
    void routeValues(int stop, std::string_view s, RouteValues& v) {
        namespace L = StopsLayout;
        const int km = numberField(s, L::km);
        if (v.km >= 0 && km < v.km)
            report(Table::Stops, stop,
                   "km " + std::to_string(km) + " is less than at the stop before on its route (" +
                       std::to_string(v.km) + ")");
        // Taken over even after a report, so one dip gives one report: of 100, 80, 90 only 80 is
        // named, because 90 is then compared with 80.
        v.km = km;

        std::optional<std::array<int, 7>> tariff;
        if (const auto tk = field(s, L::tariffKmIndex); !isNone(tk) && isAllDigits(tk)) {
            const std::string_view t = db_.readRecord(Table::StopTariffKm, toNumber(tk));
            if (!t.empty()) {
                tariff.emplace();
                // Seven numbers of four characters side by side: category 2 takes characters 8 to
                // 11.
                for (int c = 0; c < 7; ++c) (*tariff)[c] = toNumber(field(t, {static_cast<std::size_t>(4 * c), 4}));
            }
        }
        if (tariff && v.tariffKm)
            for (int c = 0; c < 7; ++c)
                if ((*tariff)[c] < (*v.tariffKm)[c]) {
                    report(Table::Stops, stop,
                           "tariff kilometres of category " + std::to_string(c) +
                               " are less than at the stop before on its route");
                    // One report per stop is enough, naming the lowest category that falls.
                    break;
                }
        // A stop without tariff kilometres leaves the earlier ones in place, so the next stop that
        // has them is compared across the gap.
        if (tariff) v.tariffKm = tariff;

        const std::string_view arrive = field(s, L::arriveTime), depart = field(s, L::departTime);
        const std::string_view day = field(s, L::dayOffset);
        if (!isAllDigits(day)) return; // reported with the stop
        const auto minutes = [](std::string_view t) -> std::optional<int> {
            if (t.size() != 4 || !isAllDigits(t)) return std::nullopt;
            return toNumber(t.substr(0, 2)) * 60 + toNumber(t.substr(2, 2));
        };
        const int dayStart = toNumber(day) * 1440;
        const std::optional<int> dep = minutes(depart);
        // Not const, as it may move back a day. Arrival 2350 and departure 0010 on day 1 give 1430
        // and 10; the arrival becomes -10, so the moments are 1430 and 1450, twenty minutes apart.
        std::optional<int> arr = minutes(arrive);
        // The day of a stop that spans midnight is the day of its departure.
        if (arr && dep && *arr > *dep) *arr -= 1440;
        // Compares one time with the latest known moment of the route, then becomes that moment
        // itself, even after a report. A blank time changes nothing, so the next time is measured
        // across it. A gap of 1439 minutes passes and 1440 is reported.
        const auto step = [&](std::optional<int> at, const char* what) {
            if (!at) return;
            const int moment = dayStart + *at;
            if (v.moment && (moment < *v.moment || moment - *v.moment >= 1440))
                report(Table::Stops, stop,
                       std::string(what) + " at day " + std::string(day) + " " +
                           std::string(what[0] == 'a' ? arrive : depart) +
                           (moment < *v.moment ? " is before" : " is a day or more after") +
                           " the time before it on its route");
            v.moment = moment;
        };
        // Arrival has to come before departure: the first call then measures the leg from the
        // previous stop, the second the stay at this one.
        step(arr, "arrival");
        step(dep, "departure");
    }

    void stops() {
        namespace L = StopsLayout;
        for (int i = 0; i < count(Table::Stops) && !full(); ++i) {
            const std::string_view r = rec(Table::Stops, i);
            const int station = link(Table::Stops, i, r, L::stationIndex, "stationIndex", Table::Stations, false);
            link(Table::Stops, i, r, L::trainIndex, "trainIndex", Table::Trains, false);
            link(Table::Stops, i, r, L::tariffKmIndex, "tariffKmIndex", Table::StopTariffKm, true);
            if (!isAllDigits(field(r, L::stopSeq)) || field(r, L::stopSeq).size() != 2)
                report(Table::Stops, i, "stopSeq \"" + shown(field(r, L::stopSeq)) + "\" is not two digits");
            if (!isTimeOrBlank(field(r, L::arriveTime)) || !isTimeOrBlank(field(r, L::departTime)))
                report(Table::Stops, i, "a time is neither HHMM nor blank");
            if (!isAllDigits(field(r, L::dayOffset))) report(Table::Stops, i, "dayOffset is not a digit");
            // The reverse of the station's own range check: each call must lie in the stop range
            // of the station it names. With a range of 40 to 45, stop 50 naming that station is
            // reported.
            if (station >= 0) {
                const auto s = db_.readRecord(Table::Stations, station);
                if (hasNoStops(s))
                    report(Table::Stations, station,
                           "has an empty stop range, but Stops record " + std::to_string(i) + " is a call there");
                else if (i < numberField(s, StationsLayout::firstStop) || i > numberField(s, StationsLayout::lastStop))
                    report(Table::Stops, i, "lies outside the stop range of its station");
            }
        }
    }

    void fareTables() {
        for (int i = 0; i < count(Table::StationFares) && !full(); ++i) {
            const std::string_view r = rec(Table::StationFares, i);
            link(Table::StationFares, i, r, StationFaresLayout::arrivalStation, "arrivalStation", Table::Stations,
                 false);
            link(Table::StationFares, i, r, StationFaresLayout::trainIndex, "trainIndex", Table::Trains, false);
        }
        for (int i = 0; i < count(Table::KeyedFares) && !full(); ++i) {
            const std::string_view r = rec(Table::KeyedFares, i);
            link(Table::KeyedFares, i, r, KeyedFaresLayout::arrivalStation, "arrivalStation", Table::Stations, false);
            // Keys are kept byte for byte, padding included, and rules() looks them up in the same
            // form.
            keys_.insert(std::string(field(r, KeyedFaresLayout::fareKey)));
        }
        std::string previous;
        for (int i = 0; i < count(Table::FareAdjustments) && !full(); ++i) {
            const std::string_view r = rec(Table::FareAdjustments, i);
            link(Table::FareAdjustments, i, r, FareAdjustmentsLayout::trainIndex, "trainIndex", Table::Trains, false);
            const std::string train(field(r, FareAdjustmentsLayout::trainIndex));
            // Equal indexes pass, so one train may have several adjustments in a row. The fields
            // have a fixed width, so comparing them as text gives number order.
            if (i > 0 && train < previous) report(Table::FareAdjustments, i, "is not sorted by train");
            previous = train;
        }
        previous.clear();
        for (int i = 0; i < count(Table::FeeExemptStations) && !full(); ++i) {
            const std::string key(trimRight(db_.readRecord(Table::FeeExemptStations, i)));
            // The whole record without its trailing spaces is the key. Unlike station names, equal
            // keys are let through.
            if (i > 0 && compareNoCase(previous, key) > 0)
                report(Table::FeeExemptStations, i, "is not sorted after the key before it");
            previous = key;
        }
        for (int i = 0; i < count(Table::FareBandIndex) && !full(); ++i) {
            const std::string_view r = rec(Table::FareBandIndex, i);
            int a = 0, b = 0;
            if (!range(Table::FareBandIndex, i, r, FareBandIndexLayout::firstBand, FareBandIndexLayout::lastBand,
                       "band", Table::FareBands, false, a, b))
                continue;
            // -1 lets the first band of a scale begin at kilometre 0.
            int previousTo = -1;
            for (int k = a; k <= b; ++k) {
                const auto band = db_.readRecord(Table::FareBands, k);
                const int from = numberField(band, FareBandsLayout::fromKm),
                          to = numberField(band, FareBandsLayout::toKm);
                // Bands may leave gaps but not touch: after 1 to 20, a band from 21 or 25 passes
                // and one from 20 is reported.
                if (from > to || from <= previousTo)
                    report(Table::FareBands, k, "is not in kilometre order within its scale");
                previousTo = to;
            }
        }
    }

    void rules() {
        namespace R = RunningDayRulesLayout;
        for (int i = 0; i < count(Table::RunningDayRules) && !full(); ++i) {
            const std::string_view r = rec(Table::RunningDayRules, i);
            const std::string_view kind = field(r, R::kind);
            // The size is tested first, so kind[0] is read only when there is exactly one
            // character.
            if (kind.size() != 1 || std::string_view("01PQR").find(kind[0]) == std::string_view::npos)
                report(Table::RunningDayRules, i, "kind \"" + shown(kind) + "\" is none of 0, 1, P, Q, R");
            else if (kind[0] == 'P' || kind[0] == 'Q' || kind[0] == 'R')
                link(Table::RunningDayRules, i, r, R::stationIndex, "stationIndex", Table::Stations, false);
            // A cycle must be at least one day; the train fare rules below are held to the same
            // limit.
            if (numberField(r, R::ruleCycleDays) < 1) report(Table::RunningDayRules, i, "cycle of 0 days");
        }
        for (int i = 0; i < count(Table::TrainFareRules) && !full(); ++i) {
            const std::string_view r = rec(Table::TrainFareRules, i);
            const std::string key(field(r, TrainFareRulesLayout::fareKey));
            // Relies on keys_ being complete, which run() ensures by its order of calls.
            if (!keys_.count(key))
                report(Table::TrainFareRules, i, "fare key \"" + shown(key) + "\" is in no KeyedFares record");
            if (numberField(r, TrainFareRulesLayout::cycleDays) < 1)
                report(Table::TrainFareRules, i, "cycle of 0 days");
        }
    }

    // Only a reference: the database must outlive the Validator, which holds no copy of it.
    const TimetableDb& db_;
    std::size_t max_;
    std::vector<Problem> problems_;
    std::set<std::string> keys_;
};

} // namespace

std::vector<Problem> validateTables(const TimetableDb& db, std::size_t maxProblems) {
    // With a limit of 0 nothing could be reported, so the counts are not read either.
    if (maxProblems == 0) return {};
    return Validator(db, maxProblems).run();
}

std::vector<Problem> formatNotes(const TimetableDb& db) {
    std::vector<Problem> notes;
    for (int t = 0; t < kTableCount; ++t) {
        const Table table = static_cast<Table>(t);
        const int length = db.declaredLength(table);
        // Negative lengths are handled first, so the remainder below is taken only of lengths from
        // 0 up.
        if (length < 0)
            notes.push_back({table, -1, "length " + std::to_string(length) + ": an empty table"});
        else if (length % kRecordSize[t])
            notes.push_back({table, -1,
                             "length " + std::to_string(length) + " is not a multiple of the record size " +
                                 std::to_string(kRecordSize[t]) + "; the remaining " +
                                 std::to_string(length % kRecordSize[t]) + " bytes begin the next table"});
        long long withNul = 0, first = -1;
        // The table's flag spares reading every record of tables that have none ending at a NUL.
        if (db.hasNulRecords(table))
            for (int i = 0; i < db.recordCount(table); ++i)
                if (db.readRecord(table, i).size() < static_cast<std::size_t>(kRecordSize[t]) && withNul++ == 0)
                    first = i;
        // The scan counts each short record and keeps the number of the first, so a table gets one
        // note however many there are.
        if (withNul > 0)
            notes.push_back({table, -1,
                             std::to_string(withNul) + " record" + (withNul == 1 ? "" : "s") +
                                 " end at a NUL byte, the first record " + std::to_string(first)});
    }
    long long noStops = 0, first = -1;
    for (int s = 0; s < db.recordCount(Table::Stations); ++s)
        if (hasNoStops(db.readRecord(Table::Stations, s)) && noStops++ == 0) first = s;
    // Added after the loop over the tables, so this note comes last whatever the place of Stations
    // among them.
    if (noStops > 0)
        notes.push_back({Table::Stations, -1,
                         std::to_string(noStops) + " station" + (noStops == 1 ? "" : "s") +
                             " that no train calls at, the first record " + std::to_string(first)});
    return notes;
}

std::string describe(const Problem& p) {
    std::string s(kTableName[static_cast<int>(p.table)]);
    if (p.record >= 0) s += " record " + std::to_string(p.record);
    return s + ": " + p.reason;
}

// An empty LoadError means success. The order runs from cheap to thorough, and each step works on
// what the one before has accepted.
LoadError openDataFile(TimetableDb& db, const std::filesystem::path& path, bool fullCheck) {
    if (LoadError e = db.loadFile(path)) return e;
    if (!fullCheck) return {};
    if (LoadError e = db.checkAllBlocks()) {
        // The data is already loaded when this check fails, so the store is replaced by an empty
        // one to keep the caller from reading it.
        db = TimetableDb{};
        return e;
    }
    // One problem is enough to refuse the file, and a limit of 1 lets the validator stop early.
    const std::vector<Problem> problems = validateTables(db, 1);
    if (problems.empty()) return {};
    // The problem owns its reason text, so it can still be described after the store has been
    // emptied.
    db = TimetableDb{};
    return {LoadError::Kind::Damaged, "the data file is damaged: " + describe(problems.front())};
}

} // namespace mocheng::data
