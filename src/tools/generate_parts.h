#pragma once
// The pieces of the network generator (generate.h), shared by its source files only.

#include "tools/generate.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mocheng::tools::generator {

// Draws from std::mt19937_64, whose sequence the standard fixes, through distributions of
// our own: the library's distributions may give other numbers on another library version.
// No floating point beyond IEEE division and square root, which are exact everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t bits() { return engine_(); }
    // Uniform in [lo, hi], both included; lo <= hi.
    int between(int lo, int hi) {
        const std::uint64_t span = std::uint64_t(std::int64_t(hi) - lo) + 1;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span; // no modulo bias
        std::uint64_t x;
        do x = engine_();
        while (x >= limit);
        return int(std::int64_t(lo) + std::int64_t(x % span));
    }
    // True with probability per mille / 1000.
    bool perMille(int perMille) { return between(0, 999) < perMille; }
    // An index drawn by weight, given the running sums of the weights (the last above 0).
    int weighted(const std::vector<std::int64_t>& cumulative) {
        const std::int64_t total = cumulative.back();
        std::uint64_t x;
        const std::uint64_t span = std::uint64_t(total);
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        do x = engine_();
        while (x >= limit);
        const std::int64_t r = std::int64_t(x % span);
        int lo = 0, hi = int(cumulative.size()) - 1;
        while (lo < hi) { // first index whose cumulative weight exceeds r
            const int mid = lo + (hi - lo) / 2;
            if (cumulative[mid] > r)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

private:
    std::mt19937_64 engine_;
};

// ---- Names ------------------------------------------------------------------------------
struct PlaceName {
    std::string name;     // GB2312
    std::string initials; // upper case
};

class NameMaker {
public:
    NameMaker();
    // A name not handed out before: two characters, or three for a small place.
    PlaceName fresh(Random& rnd, bool threeCharacters);
    // base + 东/南/西/北 (direction 0..3).
    PlaceName directional(const PlaceName& base, int direction) const;
    const std::string& provinceName(int i) const { return provinces_[std::size_t(i) % provinces_.size()]; }
    int provinceCount() const { return int(provinces_.size()); }

private:
    struct Syllable {
        std::string gb;
        char initial;
    };
    std::vector<Syllable> first_, second_, direction_;
    std::vector<std::string> provinces_;
    std::vector<std::string> used_; // sorted
};

// ---- Geography ----------------------------------------------------------------------------
struct City {
    int x = 0, y = 0; // km on the plane
    int weight = 1;   // how many journeys start or end here
    int province = 0;
    // Stations of the city: [0] the plain name, then the directional ones. The high-speed
    // services use `fastStations`, the others `plainStations` (indexes into `stations`).
    std::vector<int> stations;
    std::vector<int> fastStations, plainStations;
};

struct Line {
    int a = 0, b = 0; // cities, a < b
    int km = 0;
    bool specialTariff = false; // priced by a fare scale on the trains that say so
    std::vector<int> towns;     // stations between a and b, from a to b
    std::vector<int> townKm;    // their distance from a
};

struct Geography {
    std::vector<City> cities;
    std::vector<Line> lines;
    std::vector<std::vector<int>> linesOf; // per city: its lines
    std::vector<StationSource> stations;   // the network's stations, in making order
    std::vector<int> cityOfStation;        // -1 for a town
    std::vector<int> byWeight;             // cities, heaviest first
    // Shortest paths: previous city and line on the way from each source.
    std::vector<std::vector<int>> previousCity, previousLine, distance;

    std::vector<int> pathLines(int from, int to) const; // lines from `from` to `to`, in order
};

Geography makeGeography(Random& rnd, const NetworkShape& shape, NameMaker& names);

// ---- Trains and fares ---------------------------------------------------------------------
void addTrains(Random& rnd, const NetworkShape& shape, const Geography& geo, NetworkSource& net);
void addFares(Random& rnd, const Geography& geo, NetworkSource& net);

// Dates as yyyymmdd texts, and days between them, in the proleptic Gregorian calendar.
std::string dateText(int year, int month, int day);
std::string addDays(const std::string& yyyymmdd, int days);

inline constexpr int kDataVersion = 20261218;
inline const std::string kTimetableStart = "20261201";
inline const std::string kTimetableChange = "20270110";
inline const std::string kTimetableEnd = "20271231";

} // namespace mocheng::tools::generator
