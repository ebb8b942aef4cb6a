/*
 * Validates a network and works out the sort orders, station numbers and index ranges its tables
 * need, throwing SourceError at the first problem. checkValues tests the form and range of the raw
 * values; Checker then runs its steps in a fixed order, since later ones use what earlier ones
 * stored: station numbers before anything that names a station, scales and fare keys before the
 * trains that cite them, trains before fares and adjustments. The steps share one CheckedNetwork,
 * which refers to the source network by reference and pointers, so the source must outlive the
 * result and stay unchanged.
 */
#include "tools/network_check.h"

#include "base/text_rules.h"
#include "data/record.h"
#include "data/station_lookup.h"
#include "text/gb2312.h"
#include "tools/source_fields.h"
#include "tools/table_builder.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>

namespace mocheng::tools {
namespace {

using base::isDigit;

std::string utf8(std::string_view gb) { return text::toUtf8(gb); }

// The limit itself is allowed: with a maximum of 9999, a count of 9999 passes and 10000 throws.
void checkCapacity(std::size_t count, std::size_t max, std::string_view what) {
    if (count > max)
        throw SourceError("too many " + std::string(what) + ": " + std::to_string(count) +
                          ", a data file holds at most " + std::to_string(max));
}

// The lambda bad throws, so each test may rely on those above it; n[0] is read only once n is
// known not to be empty. "G1" and "1461" pass, while "K12345" has too many digits after its letter
// and "146" too few without one.
void checkTrainNumber(const std::string& n, const SourcePlace& at) {
    const auto bad = [&](std::string_view why) {
        throw SourceError(at, "train number \"" + utf8(n) + "\" " + std::string(why));
    };
    if (n.empty()) bad("is empty");
    const bool prefixed = !isDigit(n[0]);
    if (n[0] >= 'a' && n[0] <= 'z') bad("must be written in upper case");
    if (prefixed && (n[0] < 'A' || n[0] > 'Z')) bad("must begin with a letter A to Z or a digit");
    const std::string_view digits = std::string_view(n).substr(prefixed ? 1 : 0);
    // all_of is true for an empty range, so the separate empty test is what rejects a lone letter
    // such as "G".
    if (!std::all_of(digits.begin(), digits.end(), isDigit) || digits.empty())
        bad("must be a letter followed by digits, or digits only");
    if (prefixed && digits.size() > 4) bad("has more than four digits after its letter");
    if (!prefixed && (digits.size() < 4 || digits.size() > 5)) bad("without a letter must have four or five digits");
}

// Also true for an empty string, so a caller that needs at least one digit must test the size or
// emptiness itself.
bool digitsOnly(std::string_view s) { return std::all_of(s.begin(), s.end(), isDigit); }

// Values a network made in code or dumped from a damaged file may hold although the reader
// of the sources never produces them; each must fit its field before anything is written.
void checkValues(const NetworkSource& net) {
    // The message is an ordinary argument, built even when the test holds, so its expression must
    // be valid for good values too.
    const auto need = [](bool ok, const SourcePlace& at, const std::string& what) {
        if (!ok) throw SourceError(at, what);
    };
    const auto date = [&](const std::string& d, const SourcePlace& at, const char* what) {
        need(isCalendarDate(d), at, std::string(what) + " \"" + d + "\" is not a date");
    };
    // An empty time passes here. Whether one may be missing depends on the place of the stop in
    // its route, which trainStops decides, or on the kind of the day rule, tested below.
    const auto time = [&](const std::string& t, const SourcePlace& at, const char* what) {
        need(t.empty() || isClockTime(t), at, std::string(what) + " \"" + t + "\" is not a time HH:MM");
    };
    // The width counts characters, so leading zeros use it up: "007" does not fit a width of 2. An
    // empty value passes, which is how a percentage can be left out.
    const auto digits = [&](const std::string& v, std::size_t width, const SourcePlace& at, const char* what) {
        need(v.size() <= width && digitsOnly(v), at,
             std::string(what) + " \"" + v + "\" is not a number of at most " + std::to_string(width) + " digits");
    };
    // Names are held in GB 2312, where a Chinese character takes two bytes, so 10 bytes are at
    // most five such characters. Only the messages convert them to UTF-8.
    for (const auto& s : net.stations) {
        need(!s.name.empty() && s.name.size() <= 10, s.at,
             "station name \"" + utf8(s.name) + "\" is empty or longer than 10 bytes");
        need(!s.initials.empty() && s.initials.size() <= 5 &&
                 std::all_of(s.initials.begin(), s.initials.end(), [](char c) { return c >= 'A' && c <= 'Z'; }),
             s.at, "initials \"" + s.initials + "\" of " + utf8(s.name) + " must be 1 to 5 letters A to Z");
    }
    for (const auto& t : net.trains) {
        need(!t.numbers.empty() && t.numbers.size() <= 19, t.at,
             "numbers of train " + t.id + " are empty or longer than 19 bytes");
        need(std::string_view("123458ADGH").find(t.classCode) != std::string_view::npos, t.at,
             "class of train " + t.id + " is not a class code");
        // The size is tested first so that the four index reads stay in range. The second digit
        // may go up to 7 and the others only to 1: "1701" passes, "1801" and "2701" do not.
        need(t.seats.size() == 4 && (t.seats[0] == '0' || t.seats[0] == '1') && t.seats[1] >= '0' &&
                 t.seats[1] <= '7' && (t.seats[2] == '0' || t.seats[2] == '1') &&
                 (t.seats[3] == '0' || t.seats[3] == '1'),
             t.at, "seats \"" + t.seats + "\" of train " + t.id + " are not four seat digits");
        need(t.airConditioned == '0' || t.airConditioned == '1', t.at, "aircon of train " + t.id + " must be 0 or 1");
        for (int j = 0; j < kTariffCategories; ++j) {
            const auto& c = t.categories[j];
            need(c.tariff.empty() || (c.tariff.size() == 1 && c.tariff[0] >= '0' && c.tariff[0] <= '8'), t.at,
                 "tariff \"" + c.tariff + "\" of train " + t.id + " must be 0 to 8");
            digits(c.percent1, 2, t.at, "percent1");
            digits(c.percent2, 2, t.at, "percent2");
            // Category 0 may not have a line code at all, so with j = 0 even three good digits are
            // refused. trains() later parses the code with stoi and relies on this test.
            need(c.lineCode.empty() || (c.lineCode.size() == 3 && digitsOnly(c.lineCode) && j > 0), t.at,
                 "line code \"" + c.lineCode + "\" of train " + t.id + " must be three digits");
        }
        need(t.cycle >= 1 && t.cycle <= 99, t.at, "cycle of train " + t.id + " must be 1 to 99");
        // Ten digits go beyond the range of a 32-bit integer, hence the long long limit; the mask
        // of a fare rule is bounded in the same way.
        need(t.pattern >= 0 && t.pattern <= 9999999999LL, t.at,
             "pattern of train " + t.id + " has more than ten digits");
        date(t.validFrom, t.at, "validFrom");
        date(t.validTo, t.at, "validTo");
        for (const auto& s : t.stops) {
            need(!s.station.empty(), s.at, "a stop of train " + t.id + " names no station");
            time(s.arrive, s.at, "arrive");
            time(s.depart, s.at, "depart");
            need(s.km >= 0 && s.km <= 9999, s.at, "km must be 0 to 9999");
        }
        for (const auto& r : t.dayRules) {
            date(r.from, r.at, "from");
            date(r.to, r.at, "to");
            need(std::string_view("01PQR").find(r.kind) != std::string_view::npos, r.at,
                 "kind must be 0, 1, P, Q or R");
            need(r.cycle >= 1 && r.cycle <= 99, r.at, "cycle must be 1 to 99");
            need(r.pattern >= 0 && r.pattern <= 9999999999LL, r.at, "pattern has more than ten digits");
            const bool atStation = r.kind == 'P' || r.kind == 'Q' || r.kind == 'R';
            // The two sides differ exactly when the rule is well formed: kind P with a station
            // gives true != false and passes, kind 0 with a station gives false != false and
            // throws.
            need(atStation != r.station.empty(), r.at,
                 std::string("a rule of kind ") + r.kind + (atStation ? " needs a station" : " names no station"));
            time(r.arrive, r.at, "arrive");
            time(r.depart, r.at, "depart");
            // The first half ties kind P to having both times. The second is needed for a lone
            // time on another kind: kind Q with only an arrival gives false == false in the first
            // half and is caught by the second.
            need((r.kind == 'P') == (!r.arrive.empty() && !r.depart.empty()) &&
                     (r.kind == 'P' || (r.arrive.empty() && r.depart.empty())),
                 r.at, "a rule of kind P, and only it, has both times");
        }
        for (const auto& r : t.fareRules) {
            date(r.from, r.at, "from");
            date(r.to, r.at, "to");
            need(std::string_view("zOM346A").find(r.scope) != std::string_view::npos, r.at,
                 "scope is not a class scope");
            need(r.cycle >= 1 && r.cycle <= 99, r.at, "cycle must be 1 to 99");
            need(r.mask >= 0 && r.mask <= 9999999999LL, r.at, "mask has more than ten digits");
            // The digits check accepts an empty string, so emptiness has to be refused separately.
            need(!r.key.empty(), r.at, "the fare key is empty");
            digits(r.key, 5, r.at, "key");
        }
    }
    for (const auto& b : net.bands) {
        need(b.scale.size() == 3 && digitsOnly(b.scale), b.at, "scale \"" + b.scale + "\" must have three digits");
        // Only the outer ends are tested here. scaleCodes() refuses fromKm above toKm, and the two
        // checks together keep both ends within 0 to 9999.
        need(b.fromKm >= 0 && b.toKm <= 9999, b.at, "band kilometres must be 0 to 9999");
        for (int a : b.plain) need(a >= 0 && a <= 999, b.at, "band amounts must be 0 to 999");
        for (int a : b.airCon) need(a >= 0 && a <= 999, b.at, "band amounts must be 0 to 999");
    }
    // Fares are whole tenths, so the limit of 99999 stands for 9999.9.
    for (const auto& f : net.stationFares)
        for (int a : f.fares) need(a >= 0 && a <= 99999, f.at, "fares must be 0 to 9999.9");
    for (const auto& f : net.keyedFares) {
        for (int a : f.fares) need(a >= 0 && a <= 99999, f.at, "fares must be 0 to 9999.9");
        need(!f.key.empty(), f.at, "the fare key is empty");
        digits(f.key, 5, f.at, "key");
    }
    for (const auto& a : net.adjustments) {
        date(a.from, a.at, "from");
        date(a.to, a.at, "to");
        for (int p : {a.all, a.hardSeat, a.softSeat, a.hardSleeper, a.softSleeper})
            need(p >= 0 && p <= 999, a.at, "percentages must be 0 to 999");
    }
    for (const auto& e : net.exempt) {
        need(e.code.size() == 3 && digitsOnly(e.code), e.at, "code \"" + e.code + "\" must have three digits");
        need(e.station.size() <= 10, e.at, "station name longer than 10 bytes");
    }
}

// Good for one run only: run() moves the result out of c_, and the lookup members keep what the
// first run put in.
class Checker {
public:
    explicit Checker(const NetworkSource& net) : c_(net), net_(net) {}

    CheckedNetwork run() {
        if (net_.dataVersion <= 0) throw SourceError("the data version is not set");
        // Must come before the other steps, which parse without testing again: stoi on times and
        // line codes, and the padding of fare keys, count on digits of the right length.
        checkValues(net_);
        stations();
        scaleCodes();
        keyedFareKeys();
        trains();
        stops();
        fareTables();
        adjustments();
        exempt();
        // c_ is a member, so without the move the return would copy every table.
        return std::move(c_);
    }

private:
    // Turns a name into its station number, the rank in sorted order rather than the position in
    // net_.stations. It works only after stations() has filled the map, and matches the name
    // exactly.
    int station(const std::string& name, const SourcePlace& at) const {
        const auto it = c_.stationByName.find(name);
        if (it == c_.stationByName.end()) throw SourceError(at, "unknown station " + utf8(name));
        return it->second;
    }
    // Gives the position in net_.trains. The map is filled while trains() runs, so only the steps
    // after it may call this.
    int train(const std::string& id, const SourcePlace& at) const {
        const auto it = trainById_.find(id);
        if (it == trainById_.end()) throw SourceError(at, "unknown train " + shownValue(id));
        return it->second;
    }

    // Sorts positions instead of the stations themselves, and the rank becomes the station number.
    // If the source lists B and then A, order is {1, 0}: A has number 0 and B number 1.
    void stations() {
        checkCapacity(net_.stations.size(), 9999, "stations");
        std::vector<int> order(net_.stations.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<std::string> keys;
        for (const auto& s : net_.stations) {
            if (s.name.empty() || data::isAsciiSpace(s.name.front()) || data::isAsciiSpace(s.name.back()))
                throw SourceError(s.at, "station name \"" + utf8(s.name) + "\" begins or ends with a blank");
            keys.push_back(data::stationKey(s.name));
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return data::compareNoCase(keys[a], keys[b]) < 0; });
        // Keys that compare equal are neighbours after the sort, so comparing each with the one
        // before finds every duplicate. The larger position is the entry that stands later in the
        // source, and the error points there.
        for (std::size_t i = 1; i < order.size(); ++i)
            if (data::compareNoCase(keys[order[i - 1]], keys[order[i]]) == 0)
                throw SourceError(net_.stations[std::max(order[i - 1], order[i])].at,
                                  "station " + utf8(net_.stations[order[i]].name) + " is listed twice");
        c_.stationOrder = order;
        for (std::size_t s = 0; s < order.size(); ++s) c_.stationByName.emplace(net_.stations[order[s]].name, int(s));
        // One entry for each station number, so that later steps can index it directly; the fare
        // ranges start at -1, meaning none.
        c_.stationRanges.resize(order.size());
    }

    // Gathers the bands by scale code, with the scales in order of first appearance. trains()
    // looks up line codes in this list, so it must be complete before then.
    void scaleCodes() {
        for (const auto& b : net_.bands) {
            auto it =
                std::find_if(c_.scales.begin(), c_.scales.end(), [&](const auto& s) { return s.code == b.scale; });
            // insert returns an iterator that is valid even if the vector had to grow, so the
            // push_back below can use it at once.
            if (it == c_.scales.end()) it = c_.scales.insert(c_.scales.end(), {b.scale, {}});
            if (b.fromKm > b.toKm) throw SourceError(b.at, "fromKm is above toKm");
            it->bands.push_back(&b);
        }
        std::size_t bandCount = 0;
        for (auto& s : c_.scales) {
            std::stable_sort(s.bands.begin(), s.bands.end(),
                             [](const BandSource* a, const BandSource* b) { return a->fromKm < b->fromKm; });
            // With the bands sorted by fromKm and none running backwards, comparing neighbours is
            // enough. Both ends belong to a band: 1-10 and 10-20 overlap, 1-10 and 11-20 do not.
            // Gaps between bands are accepted.
            for (std::size_t i = 1; i < s.bands.size(); ++i)
                if (s.bands[i]->fromKm <= s.bands[i - 1]->toKm)
                    throw SourceError(s.bands[i]->at, "the band overlaps another band of scale " + shownValue(s.code));
            bandCount += s.bands.size();
        }
        checkCapacity(bandCount, 10000, "fare bands");
    }

    // Fills up to five digits with zeros on the left, so "12" and "00012" become the same key. The
    // min keeps the unsigned subtraction from wrapping for a longer key.
    static std::string paddedKey(const std::string& key) {
        return std::string(5 - std::min<std::size_t>(5, key.size()), '0') + key;
    }

    void keyedFareKeys() {
        for (const auto& f : net_.keyedFares) fareKeys_.insert(paddedKey(f.key));
    }

    void trains() {
        checkCapacity(net_.trains.size(), 99999, "trains");
        // These totals run over all trains and are compared with their limits after the loop,
        // because each limit applies to a whole table and not to one train.
        std::size_t extras = 0, dayRules = 0, fareRules = 0, route = 0, plain = 0, prefixed = 0;
        for (std::size_t ti = 0; ti < net_.trains.size(); ++ti) {
            const TrainSource& t = net_.trains[ti];
            if (t.id.empty()) throw SourceError(t.at, "a train has no id");
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // repeated id shows.
            if (!trainById_.emplace(t.id, int(ti)).second)
                throw SourceError(t.at, "train id " + shownValue(t.id) + " is used twice");
            const auto numbers = splitTrainNumbers(t.numbers);
            for (const auto& n : numbers) {
                checkTrainNumber(n, t.at);
                // The conditional picks the counter itself, so a train with several numbers adds
                // to the totals once for each of them.
                ++(isDigit(n[0]) ? plain : prefixed);
            }
            if (t.validFrom > t.validTo) throw SourceError(t.at, "validFrom is after validTo");
            if (t.perCategory) {
                ++extras;
                if (t.categories[0].tariff.empty())
                    throw SourceError(t.at, "train " + shownValue(t.id) +
                                                " has tariff \"-\" but no category 0 in train_categories.csv");
                for (int j = 1; j < kTariffCategories; ++j) {
                    const std::string& code = t.categories[j].lineCode;
                    if (code.empty()) continue;
                    const bool scale =
                        std::any_of(c_.scales.begin(), c_.scales.end(), [&](const auto& s) { return s.code == code; });
                    const int n = std::stoi(code);
                    // A line code needs bands of its own unless it lies in 145 to 150: "147"
                    // passes with no such scale, "151" passes only if a band names scale 151.
                    if (!scale && (n < 145 || n > 150))
                        throw SourceError(t.at, "train " + shownValue(t.id) + ": line code " + code +
                                                    " is neither a fare scale nor a code 145 to 150");
                }
            } else if (t.categories[0].tariff.empty()) {
                throw SourceError(t.at, "train " + shownValue(t.id) + " has no tariff code");
            }
            // Has to precede the rules below: it proves that each stop names a known station.
            // callsAt looks stops up with stationOf, whose at() would throw out_of_range instead
            // of a SourceError with a place.
            trainStops(t);
            route += t.stops.size();
            for (const auto& r : t.dayRules) {
                if (r.from > r.to) throw SourceError(r.at, "from is after to");
                if (!r.station.empty() && !callsAt(t, station(r.station, r.at)))
                    throw SourceError(r.at, "train " + shownValue(t.id) + " does not call at " + utf8(r.station));
            }
            for (const auto& r : t.fareRules) {
                if (r.from > r.to) throw SourceError(r.at, "from is after to");
                // Both sides are padded, so a rule with key "7" finds keyed fares listed under
                // "00007".
                if (!fareKeys_.count(paddedKey(r.key)))
                    throw SourceError(r.at, "fare key " + shownValue(r.key) + " has no keyed fares");
            }
            dayRules += t.dayRules.size();
            fareRules += t.fareRules.size();
        }
        checkCapacity(extras, 9999, "trains with per-category tariffs");
        checkCapacity(route, 999999, "route entries");
        checkCapacity(dayRules, 99999, "running-day rules");
        checkCapacity(fareRules, 99999, "fare rules");
        checkCapacity(plain, 99999, "train numbers without a letter");
        checkCapacity(prefixed, 99999, "train numbers with a letter");
    }

    bool callsAt(const TrainSource& t, int stationNumber) const {
        return std::any_of(t.stops.begin(), t.stops.end(),
                           [&](const StopSource& s) { return c_.stationOf(s.station) == stationNumber; });
    }

    void trainStops(const TrainSource& t) {
        if (t.stops.size() < 2) throw SourceError(t.at, "train " + shownValue(t.id) + " has fewer than two stops");
        // Index 99 is the hundredth stop, the first one over the limit, so the error points at it.
        if (t.stops.size() > 99)
            throw SourceError(t.stops[99].at, "train " + shownValue(t.id) + " has more than 99 stops");
        const auto numbers = splitTrainNumbers(t.numbers);
        std::set<int> seen;
        // What the file's check holds a route to: tariff kilometres never decrease, and times
        // run forward by less than a day from one to the next.
        const decltype(StopSource::tariffKm)* lastTariffKm = nullptr;
        // Minutes counted from midnight of day 0, and empty until the first time is seen, so the
        // first departure is compared with nothing.
        std::optional<int> lastMoment;
        for (std::size_t i = 0; i < t.stops.size(); ++i) {
            const StopSource& s = t.stops[i];
            const bool first = i == 0, last = i + 1 == t.stops.size();
            if (!seen.insert(station(s.station, s.at)).second)
                throw SourceError(s.at, "train " + shownValue(t.id) + " calls at " + utf8(s.station) + " twice");
            if (first && !s.arrive.empty()) throw SourceError(s.at, "the first stop must have no arrival time");
            if (last && !s.depart.empty()) throw SourceError(s.at, "the last stop must have no departure time");
            if (!first && s.arrive.empty()) throw SourceError(s.at, "arrive is missing");
            if (!last && s.depart.empty()) throw SourceError(s.at, "depart is missing");
            if (first && s.km != 0) throw SourceError(s.at, "the first stop must be at km 0");
            if (first && s.day != 0) throw SourceError(s.at, "the first stop must be on day 0");
            if (s.day < 0 || s.day > 9) throw SourceError(s.at, "day must be 0 to 9");
            if (!first && s.km < t.stops[i - 1].km) throw SourceError(s.at, "km is less than at the stop before");
            if (!first && s.day < t.stops[i - 1].day) throw SourceError(s.at, "day is less than at the stop before");
            if (std::find(numbers.begin(), numbers.end(), s.number) == numbers.end())
                throw SourceError(s.at,
                                  "number " + utf8(s.number) + " is not one of the train's numbers " + utf8(t.numbers));
            // Tariff kilometres are optional. A stop without them is passed over, and the
            // comparison is with the last stop that had them, which need not be the one just
            // before.
            if (s.tariffKm) {
                for (int k : *s.tariffKm)
                    if (k < 0 || k > 9999) throw SourceError(s.at, "tariffKm must be 0 to 9999");
                if (lastTariffKm)
                    for (std::size_t c = 0; c < s.tariffKm->size(); ++c)
                        if ((*s.tariffKm)[c] < (**lastTariffKm)[c])
                            throw SourceError(s.at, "tariffKm of category " + std::to_string(c) +
                                                        " is less than at the stop before");
                lastTariffKm = &s.tariffKm;
            }
            // "0830" gives 8 * 60 + 30 = 510. A missing time is empty, fails the length test and
            // yields nullopt, which the loop below skips.
            const auto minutes = [](const std::string& hhmm) -> std::optional<int> {
                if (hhmm.size() != 4) return std::nullopt;
                return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2));
            };
            std::optional<int> arrive = minutes(s.arrive);
            const std::optional<int> depart = minutes(s.depart);
            // A stop that spans midnight arrives on the day before its departure's.
            if (arrive && depart && *arrive > *depart) *arrive -= 1440;
            // Arrival must be handled before departure, since each time is compared with the one
            // before it and then replaces it.
            for (const auto& [at, what] : {std::pair{arrive, "arrive"}, std::pair{depart, "depart"}}) {
                if (!at) continue;
                const int moment = s.day * 1440 + *at;
                if (lastMoment && moment < *lastMoment)
                    throw SourceError(s.at, std::string(what) + " is before the time before it (see day)");
                // A gap of 1439 minutes passes and 1440 does not: leaving at 0800 on day 0 is
                // moment 480, and arriving at 0800 on day 1 is 1920, exactly a day later. Equal
                // moments are allowed.
                if (lastMoment && moment - *lastMoment >= 1440)
                    throw SourceError(s.at, std::string(what) + " is a day or more after the time before it");
                lastMoment = moment;
            }
        }
    }

    // Flattens the stops of all trains into one table sorted by station, so that the stops of a
    // station form one run, then records where each route's stops ended up.
    void stops() {
        for (std::size_t ti = 0; ti < net_.trains.size(); ++ti)
            for (std::size_t i = 0; i < net_.trains[ti].stops.size(); ++i)
                c_.stops.push_back({c_.stationOf(net_.trains[ti].stops[i].station), int(ti), int(i)});
        checkCapacity(c_.stops.size(), 999999, "stops");
        // Train and seq together identify a stop, so no two entries compare equal and the order is
        // fully determined without a stable sort.
        std::sort(c_.stops.begin(), c_.stops.end(), [](const auto& a, const auto& b) {
            return std::tie(a.station, a.train, a.seq) < std::tie(b.station, b.train, b.seq);
        });
        c_.routeStops.resize(net_.trains.size());
        for (auto& r : c_.routeStops) r.clear();
        // The table is walked in station order, which fills a route's slots out of sequence, so
        // every slot must exist beforehand.
        for (std::size_t ti = 0; ti < net_.trains.size(); ++ti) c_.routeStops[ti].resize(net_.trains[ti].stops.size());
        std::vector<bool> called(c_.stationOrder.size(), false);
        std::size_t tariffKm = 0;
        for (std::size_t i = 0; i < c_.stops.size(); ++i) {
            const auto& s = c_.stops[i];
            // If train 0, alone in the network, calls at station 1 and then station 0, the table
            // holds station 0 first and routeStops[0] becomes {1, 0}.
            c_.routeStops[s.train][s.seq] = int(i);
            auto& r = c_.stationRanges[s.station];
            // The called flag marks the first visit, because the default firstStop of 0 is also a
            // real index and cannot mean unset.
            if (!called[s.station]) r.firstStop = int(i);
            r.lastStop = int(i);
            called[s.station] = true;
            if (net_.trains[s.train].stops[s.seq].tariffKm) ++tariffKm;
        }
        checkCapacity(tariffKm, 99999, "stops with tariff kilometres");
        cityRanges(called);
        // A station that no train calls at (closed, not yet open, abroad) is still a station:
        // it keeps an empty range, first > last, placed where its stops would begin.
        std::size_t next = 0;
        // next only moves forward as s rises, so finding the places of all empty ranges takes a
        // single walk over the stops.
        for (std::size_t s = 0; s < called.size(); ++s) {
            while (next < c_.stops.size() && c_.stops[next].station < int(s)) ++next;
            if (called[s]) continue;
            auto& r = c_.stationRanges[s];
            // An empty range at the very start becomes 1 to 0, which keeps lastStop from being -1.
            // With next = 5 it is 5 to 4.
            r.firstStop = next == 0 ? 1 : int(next);
            r.lastStop = r.firstStop - 1;
            const auto& st = net_.stations[c_.stationOrder[s]];
            c_.warnings.push_back(SourceError::format(st.at, "no train calls at station " + utf8(st.name)));
        }
    }

    // A city's plain name takes in the stops of the stations that follow it in name order
    // and begin with it (北京 with 北京南, 北京西, ...): a query for the city finds all of
    // them, and the exact-name filter narrows it to the one station. Stops are grouped in
    // station order, so the ranges stay contiguous.
    void cityRanges(const std::vector<bool>& called) {
        const std::size_t n = c_.stationOrder.size();
        for (std::size_t s = 0; s < n; ++s) {
            // A station with no stops of its own is not widened; stops() gives it an empty range
            // afterwards.
            if (!called[s]) continue;
            const std::string& base = net_.stations[c_.stationOrder[s]].name;
            for (std::size_t t = s + 1; t < n; ++t) {
                const std::string& other = net_.stations[c_.stationOrder[t]].name;
                // Stops at the first name that is not a longer one with this beginning; later
                // names are not looked at.
                if (other.size() <= base.size() || other.compare(0, base.size(), base) != 0) break;
                // Only the end moves. If 北京 has stops 10 to 19, 北京南 20 to 24 and 北京西 25 to 31, the
                // range of 北京 becomes 10 to 31 and the other two keep theirs.
                if (called[t]) c_.stationRanges[s].lastStop = c_.stationRanges[t].lastStop;
            }
        }
    }

    // Station fares must be for a journey the train makes.
    void checkJourney(const TrainSource& t, int from, int to, const SourcePlace& at) const {
        // Walks the route once and accepts the destination only after the departure has been met:
        // on a route A, B, C the fare A to C passes and C to A throws.
        int fromSeq = -1;
        for (std::size_t i = 0; i < t.stops.size(); ++i) {
            const int st = c_.stationOf(t.stops[i].station);
            if (st == from) fromSeq = int(i);
            if (st == to && fromSeq >= 0) return;
        }
        throw SourceError(at, "train " + shownValue(t.id) + " does not run from " +
                                  utf8(c_.net.stations[c_.stationOrder[from]].name) + " to " +
                                  utf8(c_.net.stations[c_.stationOrder[to]].name));
    }

    // The two member pointers choose which pair of range fields to fill, so station fares and
    // keyed fares share this code. The stable sort keeps the source order among fares from the
    // same station.
    template <typename Entry>
    void groupByDeparture(std::vector<Entry>& entries, int CheckedNetwork::StationRanges::*first,
                          int CheckedNetwork::StationRanges::*last, std::string_view what) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
        checkCapacity(entries.size(), 999999, what);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            auto& r = c_.stationRanges[entries[i].from];
            // A value of -1 means no entry yet, so first is set once while last is overwritten
            // each time. Departures 0, 0, 2 give station 0 the range 0 to 1 and station 2 the
            // range 2 to 2; station 1 stays at -1.
            if (r.*first < 0) r.*first = int(i);
            r.*last = int(i);
        }
    }

    void fareTables() {
        for (const auto& f : net_.stationFares) {
            CheckedNetwork::StationFare e{station(f.from, f.at), station(f.to, f.at), train(f.train, f.at), &f};
            checkJourney(net_.trains[e.train], e.from, e.to, f.at);
            c_.stationFares.push_back(e);
        }
        groupByDeparture(c_.stationFares, &CheckedNetwork::StationRanges::stationFaresFirst,
                         &CheckedNetwork::StationRanges::stationFaresLast, "station fares");
        // A keyed fare names no train, so there is no route to check it against; only its two
        // stations must be known.
        for (const auto& f : net_.keyedFares) c_.keyedFares.push_back({station(f.from, f.at), station(f.to, f.at), &f});
        groupByDeparture(c_.keyedFares, &CheckedNetwork::StationRanges::keyedFaresFirst,
                         &CheckedNetwork::StationRanges::keyedFaresLast, "keyed fares");
    }

    void adjustments() {
        for (const auto& a : net_.adjustments) {
            if (a.from > a.to) throw SourceError(a.at, "from is after to");
            c_.adjustments.push_back({train(a.train, a.at), &a});
        }
        checkCapacity(c_.adjustments.size(), 999999, "fare adjustments");
        // The stable sort keeps adjustments of the same train in the order the source lists them.
        std::stable_sort(c_.adjustments.begin(), c_.adjustments.end(),
                         [](const auto& a, const auto& b) { return a.train < b.train; });
    }

    void exempt() {
        std::vector<std::pair<std::string, const ExemptSource*>> keys;
        for (const auto& e : net_.exempt) {
            // Called only for the error it throws on an unknown station; the number is not needed.
            station(e.station, e.at);
            keys.emplace_back(e.code + data::stationKey(e.station), &e);
        }
        // Trailing padding is trimmed for the comparison alone; the keys stored below keep their
        // full length.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            return data::compareNoCase(data::trimRight(a.first), data::trimRight(b.first)) < 0;
        });
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The code is part of the key, so one station may be exempt under several codes but
            // only once under each. The test of i guards the look back at the first entry.
            if (i && data::compareNoCase(data::trimRight(keys[i - 1].first), data::trimRight(keys[i].first)) == 0)
                throw SourceError(keys[i].second->at, "the exempt station is listed twice");
            c_.exemptKeys.push_back(keys[i].first);
        }
    }

    // Declared before net_ and so initialised first, which is why the constructor builds it from
    // its parameter and not from net_.
    CheckedNetwork c_;
    const NetworkSource& net_;
    std::unordered_map<std::string, int> trainById_;
    // Holds the keys in their padded form, so a lookup must go through paddedKey as well.
    std::set<std::string> fareKeys_;
};

} // namespace

// The Checker ends with this call; the result points into net and not into the Checker.
CheckedNetwork checkNetwork(const NetworkSource& net) { return Checker(net).run(); }

} // namespace mocheng::tools
