// The mapping into a drawing area and the axis choices: what the renderer needs, kept
// apart from the searches so that the renderer's module links nothing else of the core.
#include "diagram/diagram_geometry.h"

#include <algorithm>
#include <cmath>

namespace mocheng::diagram {
namespace {

// Rounds toward minus infinity where plain division truncates: -61 by 60 gives -2, not -1, so in
// hourTicks a timeFirst of -120 still gets its own hourly tick.
long long floorDivide(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

} // namespace

// Both spans are at least 1, so a diagram with no extent in time or distance maps without a
// division by zero.
Scale::Scale(const Diagram& d, Area plot)
    : plot_(plot), timeFirst_(d.timeFirst),
      minutesWide_(static_cast<double>(std::max<long long>(1, d.timeLast - d.timeFirst))),
      kmHigh_(static_cast<double>(std::max(1, d.kmLast))) {}

double Scale::x(long long minute) const {
    return plot_.left + static_cast<double>(minute - timeFirst_) / minutesWide_ * plot_.width;
}

double Scale::y(int km) const { return plot_.top + plot_.height - static_cast<double>(km) / kmHigh_ * plot_.height; }

Point Scale::at(long long minute, int km) const { return {x(minute), y(km)}; }

std::vector<long long> hourTicks(const Diagram& d, int step) {
    std::vector<long long> ticks;
    const long long every = std::max(1, step) * 60LL;
    // Starts at the first multiple of the step not before timeFirst: from 300 with 2 hours, 419 /
    // 120 gives 3 and the first tick is 360.
    for (long long m = floorDivide(d.timeFirst + every - 1, every) * every; m <= d.timeLast; m += every)
        ticks.push_back(m);
    return ticks;
}

std::vector<std::size_t> spacedStations(const Diagram& d, const Scale& s, double gap) {
    std::vector<std::size_t> kept;
    const std::size_t n = d.stations.size();
    if (n == 0) return kept;
    auto clear = [&](std::size_t i) {
        return std::all_of(kept.begin(), kept.end(), [&](std::size_t k) {
            return std::abs(s.y(d.stations[k].km) - s.y(d.stations[i].km)) >= gap;
        });
    };
    kept.push_back(0);
    if (n > 1) kept.push_back(n - 1);
    // Run ends are tried first and so win the room. `clear` sees each station as soon as it is
    // kept; the sort below restores km order.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 1; i + 1 < n; ++i) {
            if (d.stations[i].runEnd == (pass == 0) && clear(i)) kept.push_back(i);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

} // namespace mocheng::diagram
