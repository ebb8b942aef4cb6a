// mocheng-bench: the benchmarks on a national-scale network, each figure set against its
// physical limit and, where an SQL user would ask the same, against SQLite.
//
//   mocheng-bench --data=kelu.dll --peer=network.sqlite [benchmark flags]
//   mocheng-bench --data=kelu.dll --peer=network.sqlite --prepare=DIR
//
// --prepare writes the SQLite database and, into DIR, the inputs and SQL the whole-process
// comparison of bench/run.sh needs, then stops.

#include "bench_network.h"
#include "query_benchmarks.h"
#include "ratio_report.h"
#include "sqlite_peer.h"
#include "text/gb2312.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace mocheng::bench;

// Takes --name=value out of the arguments, so that Google Benchmark does not see it.
std::string takeOption(std::vector<char*>& args, const std::string& name) {
    const std::string prefix = "--" + name + "=";
    for (auto it = args.begin() + 1; it != args.end(); ++it) {
        const std::string arg = *it;
        if (arg.rfind(prefix, 0) == 0) {
            args.erase(it);
            return arg.substr(prefix.size());
        }
    }
    return {};
}

void preparePeer(const BenchNetwork& n, const std::filesystem::path& peer) {
    std::error_code ec;
    const bool fresh = std::filesystem::exists(peer, ec) &&
                       std::filesystem::last_write_time(peer, ec) >= std::filesystem::last_write_time(n.dataFile, ec);
    if (fresh) return;
    std::cerr << "writing the SQLite peer " << peer.string() << "\n";
    writePeerDatabase(n.db, peer);
}

void writeInputs(const BenchNetwork& n, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::string a = mocheng::text::toUtf8(n.busiest.name), b = mocheng::text::toUtf8(n.secondBusiest.name);
    std::ofstream(dir / "inputs.sh") << "busiest='" << a << "'\nsecond='" << b << "'\n";
    std::ofstream(dir / "station_to_station.sql") << withNames(kStationToStationSql, patternOf(a), patternOf(b)) << "\n";
    std::ofstream(dir / "station_timetable.sql") << withNames(kStationTimetableSql, patternOf(a), "") << "\n";
}

} // namespace

int main(int argc, char** argv) {
    // A fixed threshold keeps glibc from moving large blocks onto the heap once one has
    // been freed: every load then gets fresh pages from the system, as a starting program
    // does, instead of the warm pages of the previous iteration.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    std::vector<char*> args(argv, argv + argc);
    const std::string data = takeOption(args, "data");
    const std::string peer = takeOption(args, "peer");
    const std::string prepare = takeOption(args, "prepare");
    if (data.empty() || peer.empty()) {
        std::cerr << "usage: mocheng-bench --data=kelu.dll --peer=network.sqlite [--prepare=DIR] [benchmark flags]\n";
        return 2;
    }
    try {
        const MemoryReport memory = measureLoadMemory(data);
        const BenchNetwork& n = loadBenchNetwork(data);
        preparePeer(n, peer);
        if (!prepare.empty()) {
            writeInputs(n, prepare);
            return 0;
        }
        printInputs(std::cout, n, memory);
        const std::vector<Comparison> comparisons = registerBenchmarks(peer);

        int count = int(args.size());
        benchmark::Initialize(&count, args.data());
        if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
        CollectingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        printRatios(std::cout, comparisons, reporter);
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::cerr << "mocheng-bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
