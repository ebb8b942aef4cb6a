// The planner is the profile variant of the Connection Scan Algorithm (Dibbelt, Pajor,
// Strasser, Wagner: "Connection Scan Algorithm", 2017, section 4, "Profile queries", with
// the bounded-transfer labels of its section 4.3). Connections are scanned once, latest
// departure first; every trip keeps, per number of legs still allowed, the earliest
// arrival at a destination when seated on it, and every station a profile of
// (departure, earliest arrival per number of legs) entries.
//
// Where it deviates from the paper:
// - Transfers are not footpaths: a change at one station needs `minTransfer` minutes and a
//   change to another station of the same city `cityTransfer` minutes, so an arrival looks
//   up the profiles of its own station and of its city's other stations at those times.
// - A via station doubles every label: one half still has to call at the via station, the
//   other no longer has to. Riding a connection from or to a via station, boarding there
//   or changing there, moves a label to the second half.
// - A label keeps the connection it boards at and the one it leaves the trip at, so each
//   journey is read back without the paper's journey pointers per profile entry.
// - The results are not the profile at the origin itself but every journey of it, made
//   into the set of triples (departure, arrival, changes) no other journey beats.

#include "journey/journey_planner.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace mocheng::journey {
namespace {

constexpr int kInf = INT_MAX / 2;

struct Label {
    int arrive = kInf;
    int board = -1; // connection boarded
    int exit = -1;  // connection left the trip at
};

class ProfileScan {
public:
    ProfileScan(const DayNetwork& net, const PlanRequest& r)
        : net_(net), r_(r), levels_(std::clamp(r.maxTransfers, 0, kMaxTransfers) + 1), needs_(r.via.empty() ? 1 : 2),
          stride_(levels_ * needs_), isTarget_(mark(r.to)), isVia_(mark(r.via)), isOrigin_(mark(r.from)),
          tripLabels_(net.trips().size() * static_cast<std::size_t>(stride_)),
          departures_(static_cast<std::size_t>(net.stationCount())),
          labels_(static_cast<std::size_t>(net.stationCount())),
          firstDepartures_(static_cast<std::size_t>(net.stationCount())),
          firstLabels_(static_cast<std::size_t>(net.stationCount())) {}

    void run();
    std::vector<Journey> journeys() const;

private:
    // Arrival bounds, per number of changes j: the arrival of some journey with at most j
    // changes that leaves on the travel date no earlier than any other can (kInf when
    // none is known). A journey with j changes riding a connection that leaves after
    // bound j arrives later than that one: it is beaten.
    void findBounds();
    std::vector<int> bounds_;
    // Trips boarded at a departure station on the travel date: only their rides can be
    // journeys without a change.
    std::vector<char> leavesOrigin_;

private:
    std::vector<char> mark(const std::vector<int>& stations) const {
        std::vector<char> m(static_cast<std::size_t>(net_.stationCount()), 0);
        for (int s : stations)
            if (s >= 0 && s < net_.stationCount()) m[static_cast<std::size_t>(s)] = 1;
        return m;
    }
    int slot(int legs, int need) const { return (legs - 1) * needs_ + need; }
    bool target(int s) const { return isTarget_[static_cast<std::size_t>(s)] != 0; }
    bool via(int s) const { return isVia_[static_cast<std::size_t>(s)] != 0; }

    // The profile entry of the first departure from `station` at or after `time`: the
    // best labels of journeys boarding there then or later; nullptr when there is none.
    const Label* entryAt(int station, int time) const;
    // The entries a change after arriving at `station` at `arrive` may use: the station's
    // own and its city mates'; returns how many were written.
    int changeEntries(int station, int arrive, const Label** out) const;
    const Label* bestChange(const Label* const* entries, int count, int legs, int need) const;
    static constexpr int kMaxEntries = 16;
    void addEntry(std::vector<int>& deps, std::vector<Label>& labels, int depart, const Label* values);
    std::optional<Journey> readBack(Label label, int legs, int need) const;

    const DayNetwork& net_;
    const PlanRequest& r_;
    const int levels_, needs_, stride_;
    const std::vector<char> isTarget_, isVia_, isOrigin_;
    std::vector<Label> tripLabels_;
    // Per station, latest departure first; labels_ holds stride_ labels per departure.
    std::vector<std::vector<int>> departures_;
    std::vector<std::vector<Label>> labels_;
    // The same for the first train of a journey, which leaves on the travel date: a
    // departure on a later day must not hide an earlier one there.
    std::vector<std::vector<int>> firstDepartures_;
    std::vector<std::vector<Label>> firstLabels_;
};

const Label* ProfileScan::entryAt(int station, int time) const {
    const std::vector<int>& deps = departures_[static_cast<std::size_t>(station)];
    const auto k = std::partition_point(deps.begin(), deps.end(), [time](int d) { return d >= time; }) - deps.begin();
    if (k == 0) return nullptr;
    return labels_[static_cast<std::size_t>(station)].data() + static_cast<std::size_t>((k - 1) * stride_);
}

int ProfileScan::changeEntries(int station, int arrive, const Label** out) const {
    int n = 0;
    if (const Label* e = entryAt(station, arrive + r_.minTransfer)) out[n++] = e;
    for (int mate : net_.cityMates(station)) {
        if (n == kMaxEntries) break;
        if (const Label* e = entryAt(mate, arrive + r_.cityTransfer)) out[n++] = e;
    }
    return n;
}

const Label* ProfileScan::bestChange(const Label* const* entries, int count, int legs, int need) const {
    const Label* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const Label& l = entries[i][slot(legs, need)];
        if (l.arrive < kInf && (!best || l.arrive < best->arrive)) best = &l;
    }
    return best;
}

void ProfileScan::addEntry(std::vector<int>& deps, std::vector<Label>& labels, int depart, const Label* values) {
    if (deps.empty()) {
        deps.push_back(depart);
        labels.insert(labels.end(), values, values + stride_);
        return;
    }
    // Entries only ever get better towards earlier departures: a journey may always wait
    // for a later one.
    const std::size_t lastAt = labels.size() - static_cast<std::size_t>(stride_);
    bool better = false;
    for (int k = 0; k < stride_; ++k)
        better = better || values[k].arrive < labels[lastAt + static_cast<std::size_t>(k)].arrive;
    if (!better) return;
    if (deps.back() != depart) {
        deps.push_back(depart);
        labels.insert(labels.end(), labels.end() - stride_, labels.end());
    }
    Label* entry = labels.data() + labels.size() - static_cast<std::size_t>(stride_);
    for (int k = 0; k < stride_; ++k)
        if (values[k].arrive < entry[k].arrive) entry[k] = values[k];
}

void ProfileScan::findBounds() {
    bounds_.assign(static_cast<std::size_t>(levels_), kInf);
    const std::span<const Connection> conns = net_.connections();
    leavesOrigin_.assign(net_.trips().size(), 0);
    for (auto it = conns.rbegin(); it != conns.rend() && it->depart < 1440; ++it)
        if (it->depart >= r_.after && isOrigin_[static_cast<std::size_t>(it->from)])
            leavesOrigin_[static_cast<std::size_t>(it->trip)] = 1;
    if (needs_ > 1) return; // not with a via station
    // The latest departure of the travel date from a departure station.
    int latest = -1;
    for (const Connection& c : conns) {
        if (c.depart < 1440 && c.depart >= r_.after && isOrigin_[static_cast<std::size_t>(c.from)]) {
            latest = c.depart;
            break;
        }
    }
    if (latest < 0) return;
    // A forward scan from there, counting legs: boardFrom[s * levels + k] is the earliest
    // time a train may be boarded at s after k + 1 legs; onTrip the fewest legs a trip has
    // been boarded with (0: not boarded).
    const std::size_t L = static_cast<std::size_t>(levels_);
    std::vector<int> boardFrom(static_cast<std::size_t>(net_.stationCount()) * L, kInf);
    std::vector<unsigned char> onTrip(net_.trips().size(), 0);
    for (auto it = conns.rbegin(); it != conns.rend(); ++it) {
        const Connection& c = *it;
        if (c.depart < latest) continue;
        if (c.depart > bounds_.front() && bounds_.front() < kInf) break;
        // Past the bounds with changes only a train boarded at the start can improve one.
        const bool onlyDirect = std::all_of(bounds_.begin() + 1, bounds_.end(), [&](int b) { return b < c.depart; });
        if (onlyDirect && !leavesOrigin_[static_cast<std::size_t>(c.trip)]) continue;
        unsigned char& legs = onTrip[static_cast<std::size_t>(c.trip)];
        if (c.depart < DayNetwork::kBoardingEnd) {
            int fewest = legs == 0 ? levels_ + 1 : legs;
            if (isOrigin_[static_cast<std::size_t>(c.from)] && c.depart < 1440) fewest = 1;
            for (int k = 0; k + 2 < fewest; ++k)
                if (boardFrom[static_cast<std::size_t>(c.from) * L + static_cast<std::size_t>(k)] <= c.depart) {
                    fewest = k + 2;
                    break;
                }
            if (fewest <= levels_) legs = static_cast<unsigned char>(fewest);
        }
        if (legs == 0) continue;
        const std::size_t k = static_cast<std::size_t>(legs - 1);
        if (target(c.to)) bounds_[k] = std::min(bounds_[k], c.arrive);
        auto reach = [&](int s, int t) {
            int& b = boardFrom[static_cast<std::size_t>(s) * L + k];
            b = std::min(b, t);
        };
        reach(c.to, c.arrive + r_.minTransfer);
        for (int mate : net_.cityMates(c.to)) reach(mate, c.arrive + r_.cityTransfer);
    }
    for (std::size_t j = 1; j < bounds_.size(); ++j) bounds_[j] = std::min(bounds_[j], bounds_[j - 1]);
}

void ProfileScan::run() {
    findBounds();
    const std::span<const Connection> conns = net_.connections();
    std::vector<Label> now(static_cast<std::size_t>(stride_));
    for (std::size_t ci = 0; ci < conns.size(); ++ci) {
        const Connection& c = conns[ci];
        if (c.depart < r_.after) break;
        // Connections after the loosest bound serve only beaten journeys.
        if (c.depart > bounds_.front()) continue;
        int usefulLegs = 1;
        while (usefulLegs < levels_ && c.depart <= bounds_[static_cast<std::size_t>(usefulLegs)]) ++usefulLegs;
        // Only the rest of a ride without a change left: of use on a train boarded at the start.
        if (usefulLegs == 1 && levels_ > 1 && !leavesOrigin_[static_cast<std::size_t>(c.trip)]) continue;
        const Label* entries[kMaxEntries];
        const int entryCount = usefulLegs > 1 ? changeEntries(c.to, c.arrive, entries) : 0;
        const int index = static_cast<int>(ci);
        Label* trip = tripLabels_.data() + static_cast<std::size_t>(c.trip) * static_cast<std::size_t>(stride_);
        const bool callsAtVia = via(c.from) || via(c.to);
        // Nothing reaches a destination from here: the trip's labels stay as they are (none)
        // and boarding here adds nothing.
        if (entryCount == 0 && !target(c.to) && trip[0].arrive >= kInf &&
            std::all_of(trip, trip + stride_, [](const Label& l) { return l.arrive >= kInf; }))
            continue;
        for (int needIn = 0; needIn < needs_; ++needIn) {
            const int need = callsAtVia ? 0 : needIn;
            for (int legs = 1; legs <= levels_; ++legs) {
                // A rest of r legs from here means at least r - 1 changes in all: beyond
                // the bound of r - 1 changes only fewer legs can still be of use.
                if (legs > usefulLegs) {
                    now[static_cast<std::size_t>(slot(legs, needIn))] =
                        now[static_cast<std::size_t>(slot(usefulLegs, needIn))];
                    continue;
                }
                Label best;
                if (need == 0 && target(c.to)) best = {c.arrive, index, index};
                const Label& stay = trip[slot(legs, need)];
                if (stay.arrive < best.arrive) best = {stay.arrive, index, stay.exit};
                if (legs >= 2)
                    if (const Label* change = bestChange(entries, entryCount, legs - 1, need);
                        change && change->arrive < best.arrive)
                        best = {change->arrive, index, index};
                now[static_cast<std::size_t>(slot(legs, needIn))] = best;
            }
        }
        std::copy(now.begin(), now.end(), trip);
        const auto from = static_cast<std::size_t>(c.from);
        if (c.depart < DayNetwork::kBoardingEnd) addEntry(departures_[from], labels_[from], c.depart, now.data());
        if (c.depart < 1440 && isOrigin_[from])
            addEntry(firstDepartures_[from], firstLabels_[from], c.depart, now.data());
    }
}

std::optional<Journey> ProfileScan::readBack(Label label, int legs, int need) const {
    const std::span<const Connection> conns = net_.connections();
    Journey j;
    for (;;) {
        const Connection& board = conns[static_cast<std::size_t>(label.board)];
        const Connection& exit = conns[static_cast<std::size_t>(label.exit)];
        j.legs.push_back({board.trip, board.pos, exit.pos + 1});
        const std::span<const TripStop> stops = net_.stopsOf(board.trip);
        for (int p = board.pos; p <= exit.pos + 1; ++p)
            if (via(stops[static_cast<std::size_t>(p)].station)) need = 0;
        if (need == 0 && target(exit.to)) break;
        if (legs <= 1) return std::nullopt;
        const Label* entries[kMaxEntries];
        const int count = changeEntries(exit.to, exit.arrive, entries);
        const Label* next = bestChange(entries, count, legs - 1, need);
        if (!next) return std::nullopt;
        label = *next;
        --legs;
    }
    const Leg& first = j.legs.front();
    const Leg& last = j.legs.back();
    j.depart = net_.stopsOf(first.trip)[static_cast<std::size_t>(first.fromPos)].depart;
    j.arrive = net_.stopsOf(last.trip)[static_cast<std::size_t>(last.toPos)].arrive;
    return j;
}

std::vector<Journey> ProfileScan::journeys() const {
    std::vector<Journey> all;
    const int need = needs_ - 1;
    std::vector<char> seen(static_cast<std::size_t>(net_.stationCount()), 0);
    for (int origin : r_.from) {
        if (origin < 0 || origin >= net_.stationCount() || seen[static_cast<std::size_t>(origin)]) continue;
        seen[static_cast<std::size_t>(origin)] = 1;
        const std::vector<int>& deps = firstDepartures_[static_cast<std::size_t>(origin)];
        const std::vector<Label>& labels = firstLabels_[static_cast<std::size_t>(origin)];
        for (std::size_t i = 0; i < deps.size(); ++i) {
            for (int legs = 1; legs <= levels_; ++legs) {
                const std::size_t at =
                    i * static_cast<std::size_t>(stride_) + static_cast<std::size_t>(slot(legs, need));
                const Label& l = labels[at];
                if (l.arrive >= kInf) continue;
                // An entry keeps the labels of the later one it improves nothing on.
                if (i > 0) {
                    const Label& before = labels[at - static_cast<std::size_t>(stride_)];
                    if (before.board == l.board && before.exit == l.exit && before.arrive == l.arrive) continue;
                }
                if (std::optional<Journey> j = readBack(l, legs, need)) all.push_back(std::move(*j));
            }
        }
    }
    return bestJourneys(std::move(all));
}

auto triple(const Journey& j) { return std::tuple(j.depart, j.arrive, j.changes()); }

} // namespace

std::vector<Journey> bestJourneys(std::vector<Journey> all) {
    std::stable_sort(all.begin(), all.end(), [](const Journey& a, const Journey& b) { return triple(a) < triple(b); });
    all.erase(
        std::unique(all.begin(), all.end(), [](const Journey& a, const Journey& b) { return triple(a) == triple(b); }),
        all.end());
    // Latest departure first (then earliest arrival, fewest changes): a journey is beaten
    // exactly when one seen before it changes no more often and arrives no later.
    std::vector<std::size_t> order(all.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Journey &x = all[a], &y = all[b];
        if (x.depart != y.depart) return x.depart > y.depart;
        if (x.arrive != y.arrive) return x.arrive < y.arrive;
        return x.changes() < y.changes();
    });
    int most = 0;
    for (const Journey& j : all) most = std::max(most, j.changes());
    std::vector<int> earliest(static_cast<std::size_t>(most) + 1, kInf); // by changes, among those seen
    std::vector<char> beaten(all.size(), 0);
    for (std::size_t i : order) {
        const Journey& j = all[i];
        const auto c = static_cast<std::size_t>(j.changes());
        beaten[i] =
            *std::min_element(earliest.begin(), earliest.begin() + static_cast<std::ptrdiff_t>(c) + 1) <= j.arrive;
        earliest[c] = std::min(earliest[c], j.arrive);
    }
    std::vector<Journey> kept;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!beaten[i]) kept.push_back(std::move(all[i]));
    return kept;
}

std::vector<Journey> planJourneys(const DayNetwork& net, const PlanRequest& request) {
    ProfileScan scan(net, request);
    scan.run();
    return scan.journeys();
}

std::optional<int> earliestArrival(const DayNetwork& net, const PlanRequest& request) {
    // The plain (forward) Connection Scan, earliest departure first.
    const std::size_t stations = static_cast<std::size_t>(net.stationCount());
    std::vector<int> boardFrom(stations, kInf); // earliest time a train may be boarded there
    std::vector<char> target(stations, 0), onTrip(net.trips().size(), 0);
    for (int s : request.from)
        if (s >= 0 && static_cast<std::size_t>(s) < stations) boardFrom[static_cast<std::size_t>(s)] = request.after;
    for (int s : request.to)
        if (s >= 0 && static_cast<std::size_t>(s) < stations) target[static_cast<std::size_t>(s)] = 1;
    int best = kInf;
    const std::span<const Connection> conns = net.connections();
    for (auto it = conns.rbegin(); it != conns.rend(); ++it) {
        const Connection& c = *it;
        if (c.depart >= best) break;
        char& on = onTrip[static_cast<std::size_t>(c.trip)];
        if (!on) {
            if (c.depart < request.after || c.depart >= DayNetwork::kBoardingEnd ||
                boardFrom[static_cast<std::size_t>(c.from)] > c.depart)
                continue;
            on = 1;
        }
        if (target[static_cast<std::size_t>(c.to)]) best = std::min(best, c.arrive);
        auto reach = [&](int s, int t) {
            boardFrom[static_cast<std::size_t>(s)] = std::min(boardFrom[static_cast<std::size_t>(s)], t);
        };
        reach(c.to, c.arrive + request.minTransfer);
        for (int mate : net.cityMates(c.to)) reach(mate, c.arrive + request.cityTransfer);
    }
    if (best >= kInf) return std::nullopt;
    return best;
}

} // namespace mocheng::journey
