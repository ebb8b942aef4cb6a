#pragma once
// The figures of a run as the ratios that matter: each query against its physical limit
// and its peer, printed as a table after the usual benchmark output.

#include "bench_network.h"
#include "query_benchmarks.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace mocheng::bench {

// Shows the runs as the console reporter does and keeps the time of each benchmark
// (the median over repetitions when there are several).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Seconds per iteration; negative when the benchmark did not run.
    double seconds(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> times_;
};

struct MemoryReport {
    std::uintmax_t fileBytes = 0;
    std::size_t storeBytes = 0;   // what the loaded store holds
    long long residentGrowth = 0; // resident memory after loading, minus before (bytes)
    long long peakGrowth = 0;     // peak resident memory while loading, minus before
};
// Loads the file once into a store of its own and measures it (Linux /proc).
MemoryReport measureLoadMemory(const std::filesystem::path& dataFile);

void printInputs(std::ostream& out, const BenchNetwork& n, const MemoryReport& m);
void printRatios(std::ostream& out, const std::vector<Comparison>& comparisons, const CollectingReporter& r);

} // namespace mocheng::bench
