// mocheng-bench: the benchmarks on a national-scale network, each figure set against its
// physical limit and, where an SQL user would ask the same, against SQLite.
//
//   mocheng-bench --data=kelu.dll --peer=network.sqlite [benchmark flags]
//   mocheng-bench --data=kelu.dll --peer=network.sqlite --prepare=DIR
//
// --prepare writes the SQLite database and, into DIR, the inputs and SQL the whole-process
// comparison of bench/run.sh needs, then stops.

#include "bench_network.h"
#include "data/record.h"
#include "data/record_layout.h"
#include "data/records.h"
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

// A quiet pair for the start-up comparison: the station with the fewest stop records (at
// least one train leaving it) and the next stop of that train.
std::pair<std::string, std::string> smallPair(const mocheng::data::TimetableDb& db) {
    using namespace mocheng::data;
    int best = -1, bestStop = -1;
    for (int s = 0; s < db.recordCount(Table::Stations); ++s) {
        const std::string_view r = db.readRecord(Table::Stations, s);
        const int first = numberField(r, StationsLayout::firstStop), last = numberField(r, StationsLayout::lastStop);
        if (last < first || (best >= 0 && last - first >= bestStop)) continue;
        const std::string_view stop = db.readRecord(Table::Stops, first);
        if (field(stop, StopsLayout::departTime).find_first_not_of(' ') == std::string_view::npos) continue;
        best = s;
        bestStop = last - first;
    }
    if (best < 0) return {};
    const std::string_view station = db.readRecord(Table::Stations, best);
    const int stop = numberField(station, StationsLayout::firstStop);
    const std::string_view train =
        db.readRecord(Table::Trains, numberField(db.readRecord(Table::Stops, stop), StopsLayout::trainIndex));
    for (int i = numberField(train, TrainsLayout::routeFirst); i < numberField(train, TrainsLayout::routeLast); ++i) {
        if (numberField(db.readRecord(Table::TrainRoutes, i), TrainRoutesLayout::stopIndex) != stop) continue;
        const int next = numberField(db.readRecord(Table::TrainRoutes, i + 1), TrainRoutesLayout::stopIndex);
        const int to = numberField(db.readRecord(Table::Stops, next), StopsLayout::stationIndex);
        return {std::string(stationNameOf(db, best)), std::string(stationNameOf(db, to))};
    }
    return {};
}

// The inputs of the whole-process comparisons (bench/processes.sh) and one SQL file per
// question for the sqlite3 command line, the connection settings first.
void writeInputs(const BenchNetwork& n, const std::filesystem::path& dir) {
    using mocheng::text::toUtf8;
    std::filesystem::create_directories(dir);
    const std::string a = toUtf8(n.busiest.name), b = toUtf8(n.secondBusiest.name);
    const auto [smallFrom, smallTo] = smallPair(n.db);
    std::ofstream(dir / "inputs.sh") << "busiest='" << a << "'\nsecond='" << b << "'\nsmall_from='" << toUtf8(smallFrom)
                                     << "'\nsmall_to='" << toUtf8(smallTo) << "'\ncity_a='" << toUtf8(n.cityA)
                                     << "'\ncity_b='" << toUtf8(n.cityB) << "'\ntrain='" << toUtf8(n.longestTrainNumber)
                                     << "'\ndigits='" << n.digitsQuery << "'\nletter='" << n.largestLetter << "'\n";
    const std::pair<const char*, std::string> files[] = {
        {"station_to_station.sql", withNames(kStationToStationSql, patternOf(a), patternOf(b))},
        {"small_pair.sql", withNames(kStationToStationSql, patternOf(toUtf8(smallFrom)), patternOf(toUtf8(smallTo)))},
        {"departures.sql", withNames(kDeparturesSql, patternOf(a), "")},
        {"arrivals.sql", withNames(kArrivalsSql, patternOf(a), "")},
        {"station_timetable.sql", withNames(kStationTimetableSql, patternOf(a), "")},
        {"train_number.sql", withNames(kTrainNumberSql, n.digitsQuery, "")},
        {"transfer.sql", withNames(kTransferSql, patternOf(toUtf8(n.cityA)), patternOf(toUtf8(n.cityB)))},
        {"suggestions.sql", withNames(kSuggestionsSql, std::string(1, n.largestLetter) + "*", "")},
        {"all_fares.sql", withNames(kAllFaresSql, toUtf8(n.longestTrainNumber), "")},
    };
    for (const auto& [name, sql] : files) std::ofstream(dir / name) << sql << "\n";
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
