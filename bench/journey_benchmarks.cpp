// Journeys with changes on the national network: a whole day's search between the two
// busiest cities with up to two changes, the same with the trips of the date built first
// (as one mocheng-cli run does), and one earliest-arrival search; each held against one
// pass over the stop records of every train running that day, the least any such search
// must read.

#include "journey_benchmarks.h"

#include "bench_network.h"
#include "data/records.h"
#include "journey/journey_planner.h"
#include "journey/journey_rows.h"
#include "record_scan.h"
#include "text/gb2312.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace mocheng::bench {
namespace {

// A city's stations: those its plain name takes in, and their city mates.
std::vector<int> cityStations(const journey::DayNetwork& net, const std::string& city) {
    std::vector<int> out = journey::stationsNamed(net.db(), city, false);
    const std::size_t named = out.size();
    for (std::size_t i = 0; i < named; ++i)
        for (int mate : net.cityMates(out[i]))
            if (std::find(out.begin(), out.end(), mate) == out.end()) out.push_back(mate);
    return out;
}

} // namespace

void registerJourneyBenchmarks(std::vector<Comparison>& out) {
    const BenchNetwork& n = benchNetwork();
    auto net = std::make_shared<const journey::DayNetwork>(n.db, n.travelDate);
    journey::PlanRequest request;
    request.from = cityStations(*net, n.cityA);
    request.to = cityStations(*net, n.cityB);

    benchmark::RegisterBenchmark("journey/whole-day", [net, request](benchmark::State& state) {
        std::size_t found = 0;
        for (auto _ : state) benchmark::DoNotOptimize(found = journey::planJourneys(*net, request).size());
        state.counters["journeys"] = double(found);
        state.counters["connections"] = double(net->connections().size());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("journey/whole-day-with-trips", [request](benchmark::State& state) {
        const BenchNetwork& n = benchNetwork();
        for (auto _ : state) {
            const journey::DayNetwork fresh(n.db, n.travelDate);
            benchmark::DoNotOptimize(journey::planJourneys(fresh, request).size());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("journey/trips-of-the-date", [](benchmark::State& state) {
        const BenchNetwork& n = benchNetwork();
        for (auto _ : state) {
            const journey::DayNetwork fresh(n.db, n.travelDate);
            benchmark::DoNotOptimize(fresh.connections().size());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("journey/earliest-arrival", [net, request](benchmark::State& state) {
        journey::PlanRequest r = request;
        r.after = 8 * 60;
        for (auto _ : state) benchmark::DoNotOptimize(journey::earliestArrival(*net, r));
    })->Unit(benchmark::kMicrosecond);

    // Every stop record of every train that runs on the travel date (the run that leaves
    // its first station that day).
    auto scan = std::make_shared<RecordScan>(n.db);
    for (const journey::Trip& t : net->trips())
        if (t.originDay == 0)
            for (const journey::TripStop& s : net->stopsOf(t)) scan->add(data::Table::Stops, s.stopRecord);
    benchmark::RegisterBenchmark("limit/journey-day-stops", [scan](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(scan->run());
        state.counters["records"] = double(scan->recordCount());
    })->Unit(benchmark::kMicrosecond);

    const std::string between = text::toUtf8(n.cityA) + " to " + text::toUtf8(n.cityB);
    out.push_back({"journeys with up to two changes, the whole day, " + between, "journey/whole-day",
                   "limit/journey-day-stops", "", 20, 0, 0});
    out.push_back({"  the same with the trips of the date built first", "journey/whole-day-with-trips",
                   "limit/journey-day-stops", "", 0, 0, 0});
    out.push_back(
        {"  the trips of the date alone", "journey/trips-of-the-date", "limit/journey-day-stops", "", 0, 0, 0});
    out.push_back({"earliest arrival from 08:00, " + between, "journey/earliest-arrival", "limit/journey-day-stops", "",
                   0, 0, 0});
}

} // namespace mocheng::bench
