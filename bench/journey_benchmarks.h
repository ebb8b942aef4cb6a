#pragma once
// The journey planner's benchmarks (see journey_benchmarks.cpp).

#include "query_benchmarks.h"

#include <vector>

namespace mocheng::bench {

void registerJourneyBenchmarks(std::vector<Comparison>& out);

} // namespace mocheng::bench
