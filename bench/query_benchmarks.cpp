/*
 * Registers the timed queries with Google Benchmark, beside the record scans and SQL runs they are
 * held against, and returns the pairings as Comparison entries that refer to benchmarks by name.
 * registerBenchmarks drives it all and needs the network loaded first, because inputs, scans and
 * some pages are prepared during registration while the timed bodies run later. Those bodies
 * therefore hold what they use by copy or shared pointer, or reach the network itself, which has
 * to outlive them. What is built before a loop over the state is untimed; everything inside the
 * loop counts, destructors included.
 */
#include "query_benchmarks.h"

#include "bench_network.h"
#include "data/record.h"
#include "data/seal.h"
#include "data/station_lookup.h"
#include "journey_benchmarks.h"
#include "query/all_fares.h"
#include "query/query_session.h"
#include "query/station_suggest.h"
#include "record_scan.h"
#include "sqlite_peer.h"
#include "text/gb2312.h"

#include "data/seal.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace mocheng::bench {
namespace {

using query::Outcome;

// A query page of its own for each benchmark.
struct Page {
    // Declared before session because session's constructor is handed it: members are built in
    // declaration order and destroyed in reverse, so the prompter exists for the session's whole
    // life.
    base::RecordingPrompter prompter;
    query::QuerySession session;
    Page() : session(benchNetwork().db, prompter, benchNetwork().travelDate) {}
};

using Action = std::function<Outcome(Page&)>;

// Times one action on one page. The page is built before the loop, so its construction is free,
// and it stays the same from iteration to iteration: an action has to set every input it depends
// on, since the page keeps the state its last call left. The rows counter is read after the loop
// and so describes the last iteration.
void addQuery(const std::string& name, Action action) {
    benchmark::RegisterBenchmark(name.c_str(), [action](benchmark::State& state) {
        Page page;
        for (auto _ : state) {
            if (action(page) == Outcome::Refused) {
                state.SkipWithError("the query was refused");
                break;
            }
            // The prompter records messages, and without this the list could grow with the
            // iteration count and make later iterations differ from earlier ones.
            page.prompter.messages.clear();
        }
        state.counters["rows"] = page.session.table().rowCount();
    })->Unit(benchmark::kMicrosecond);
}

// The scan is assembled by the caller at registration, so only the pass over its records is timed.
// The shared pointer keeps it alive until the benchmark runs, long after the caller's own copy is
// gone.
void addScan(const std::string& name, std::shared_ptr<const RecordScan> scan) {
    benchmark::RegisterBenchmark(name.c_str(), [scan](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(scan->run());
        state.counters["records"] = double(scan->recordCount());
        state.counters["bytes"] = double(scan->byteCount());
    })->Unit(benchmark::kMicrosecond);
}

// The lambda copies file, first and second, but of sql it copies only the pointer, so the
// statement's text must live until the benchmarks have run; a temporary string's c_str() would not
// do.
void addPeer(const std::string& name, const std::filesystem::path& file, const char* sql, std::string first,
             std::string second) {
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        // Built outside the loop, so the time covers running the query with its two parameters,
        // not setting up the PeerQuery. A question with a single parameter passes an empty second
        // one.
        PeerQuery q(file, sql);
        std::uint64_t sum = 0;
        int rows = 0;
        for (auto _ : state) benchmark::DoNotOptimize(rows = q.run(first, second, sum));
        state.counters["rows"] = rows;
    })->Unit(benchmark::kMicrosecond);
}

StationRange rangeOf(const StationPick& s) { return {s.firstStop, s.lastStop}; }
// An unknown name gives a default-constructed StationRange instead of an error, so a scan made
// from it is not reported as a failure here.
StationRange rangeOfName(const data::TimetableDb& db, const std::string& name) {
    const auto hit = data::findStationByName(db, name);
    return hit ? StationRange{hit->firstStop, hit->lastStop} : StationRange{};
}
std::string utf8(const std::string& gb) { return text::toUtf8(gb); }

// Writes both boxes every time, the empty ones too, so that no text of an earlier query stays
// behind. An empty arrival asks for departures only, an empty departure for arrivals only. The
// names are GB2312, as in the data file; only the SQLite parameters and the titles go through
// utf8().
Outcome stationQuery(Page& p, const std::string& from, const std::string& to) {
    p.session.setInputText(query::Input::Departure, from);
    p.session.setInputText(query::Input::Arrival, to);
    return p.session.runStationQuery();
}

// The transfer station with most trains on its weaker side, outside the two cities (which
// are candidates themselves: the trains reaching the arrival city count for it).
std::string bestTransfer(Page& p) {
    const BenchNetwork& n = benchNetwork();
    p.session.setInputText(query::Input::Departure, n.cityA);
    p.session.setInputText(query::Input::Arrival, n.cityB);
    if (p.session.runTransferQuery() != Outcome::Ran) return {};
    // Starting below zero lets a candidate with no trains on one side still be taken when nothing
    // better turns up. The name stays empty if every candidate lies in one of the two cities.
    int best = -1;
    std::string name;
    for (const auto& c : p.session.transferOffer().transferCandidates) {
        const std::string station(data::stationNameOf(n.db, c.candidateStation));
        // A change needs a train in and a train out, so the smaller count decides: 40 arriving and
        // 5 departing score 5, and lose to 12 arriving and 10 departing, which score 10. On a tie
        // the earlier candidate stays, as the comparison is strict.
        const int weaker = std::min(c.arrivingTrains, c.departingTrains);
        if (weaker > best && cityOf(station) != n.cityA && cityOf(station) != n.cityB) {
            best = weaker;
            name = station;
        }
    }
    return name;
}

// While it lives, freed large blocks stay with the process, so that every iteration after
// the first finds its memory already mapped (as a second load in a running program would).
class WarmMemory {
public:
    // mallopt settings hold for the whole process, not for this object, so two of these must not
    // overlap, and the destructor has to undo both settings before the next benchmark starts.
    WarmMemory() {
        mallopt(M_MMAP_THRESHOLD, 256 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
    }
    ~WarmMemory() {
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        // Has to stay equal to the value main() sets; otherwise the cold benchmarks that run after
        // a warm one would work under another threshold than those before it.
        mallopt(M_MMAP_THRESHOLD, 4 << 20); // the fixed threshold of main()
        // Hands the free memory kept so far back to the system, so that a later cold benchmark
        // does not find it already mapped.
        malloc_trim(0);
    }
};

void registerLoading() {
    // Cold: the memory comes fresh from the system, as at a program's start; the limit is
    // one copy of the file's bytes into such memory. Warm: the pages are already mapped.
    for (const bool warm : {false, true}) {
        const std::string suffix = warm ? "-warm" : "";
        benchmark::RegisterBenchmark(("load/loadTables" + suffix).c_str(), [warm](benchmark::State& state) {
            // Created inside the benchmark, not at registration, so the settings change only while
            // a warm one runs. Standing outside the loop, it outlives every database loaded there.
            std::optional<WarmMemory> w;
            if (warm) w.emplace();
            for (auto _ : state) {
                data::TimetableDb db;
                // A result that tests true means the load failed.
                if (db.loadFile(benchNetwork().dataFile)) state.SkipWithError("the data file does not load");
                benchmark::DoNotOptimize(db.recordCount(data::Table::Stops));
            }
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("limit/loadTables" + suffix).c_str(), [warm](benchmark::State& state) {
            const std::string& bytes = benchNetwork().fileBytes;
            std::optional<WarmMemory> w;
            if (warm) w.emplace();
            for (auto _ : state) {
                // Leaves the bytes uninitialised. A value-initialised array would be zeroed first,
                // writing the memory twice and making the limit look slower than one copy.
                const auto copy = std::make_unique_for_overwrite<char[]>(bytes.size());
                std::memcpy(copy.get(), bytes.data(), bytes.size());
                benchmark::DoNotOptimize(copy.get());
                // Together with the line before, forces the copied bytes to count as used; the
                // compiler could otherwise drop a copy that nobody reads.
                benchmark::ClobberMemory();
            }
        })->Unit(benchmark::kMillisecond);
    }
}

// One record fetch, at random places of Stops, in the file sealed by blocks (each block
// checked on its first read, then one bit test per fetch) and in the same tables without the
// seal: what the block check adds to the record view path.
void registerRecordFetch() {
    for (const bool sealed : {true, false}) {
        const std::string name = std::string("record/readRecord-") + (sealed ? "sealed" : "unsealed");
        benchmark::RegisterBenchmark(name.c_str(), [sealed](benchmark::State& state) {
            const std::string& bytes = benchNetwork().fileBytes;
            data::TimetableDb db;
            if (db.loadBytes(sealed ? std::string_view(bytes) : data::withoutSeal(bytes))) {
                state.SkipWithError("the data file does not load");
                return;
            }
            // The size must remain a power of two, because the timed loop wraps its index with a
            // mask: with 65536 picks the mask is 65535, and k = 65536 leads back to pick 0.
            std::vector<int> picks(1 << 16);
            std::uint32_t x = 12345;
            const auto count = static_cast<std::uint32_t>(db.recordCount(data::Table::Stops));
            // Starts from a fixed value and relies on unsigned wrap-around, so both variants and
            // every run fetch the same places in the same order. The remainder keeps each pick in
            // 0 to count - 1 and needs at least one stop record.
            for (int& i : picks) i = static_cast<int>((x = x * 1664525u + 1013904223u) % count);
            std::size_t sum = 0;
            // Touches every pick once before timing, so that the check of each block they lie in
            // is already done and the loop measures repeated fetches alone.
            for (int i : picks) sum += db.readRecord(data::Table::Stops, i).size(); // the first reads
            std::size_t k = 0;
            for (auto _ : state) {
                sum += db.readRecord(data::Table::Stops, picks[k++ & (picks.size() - 1)]).size();
                benchmark::DoNotOptimize(sum);
            }
        })->Unit(benchmark::kNanosecond);
    }
}

} // namespace

// Header clicks on the station timetable's list, alternately ascending and descending, so
// that each sort starts from the order the one before left. The first sort by a column
// (here, before the runs) reads every row's fares, which prices the rows not yet priced.
// The limit sorts as many plain ints, copied afresh each time.
void registerSorts(std::vector<Comparison>& out, const Action& fill) {
    // Fills a page, sorts it once and registers the timed sorts on it. fill is held by reference,
    // which is enough because it is called here and not in the benchmark. Returns the row count,
    // from which the limit takes its size.
    auto addSort = [&fill](const char* name, int column) {
        auto page = std::make_shared<Page>();
        fill(*page);
        // Descending, so that the first timed sort, which is ascending, has an order to reverse.
        page->session.tableForView().sortBy(column, false);
        benchmark::RegisterBenchmark(name, [page, column](benchmark::State& state) {
            query::ResultTable& table = page->session.tableForView();
            bool ascending = false;
            for (auto _ : state) table.sortBy(column, ascending = !ascending);
            state.counters["rows"] = table.rowCount();
        })->Unit(benchmark::kMicrosecond);
        return page->session.table().rowCount();
    };
    addSort("query/sort-by-fare", 9); // 硬座
    const int rows = addSort("query/sort-by-time", 4); // 发时
    std::vector<int> values(static_cast<std::size_t>(rows));
    std::mt19937 random(1);
    // The fixed seed gives the same values, from 0 to 1439, on every run, with many duplicates
    // once the list is long.
    for (int& v : values) v = static_cast<int>(random() % 1440);
    benchmark::RegisterBenchmark("limit/sort", [values](benchmark::State& state) {
        std::vector<int> v;
        for (auto _ : state) {
            // Without this copy every iteration after the first would sort sorted data. The vector
            // keeps its capacity, so only the first copy allocates.
            v = values;
            std::sort(v.begin(), v.end());
            benchmark::DoNotOptimize(v.data());
        }
        state.counters["rows"] = double(values.size());
    })->Unit(benchmark::kMicrosecond);
    out.push_back({"sort the station timetable's list by a fare (header click)", "query/sort-by-fare", "limit/sort",
                   "", 0, 0, 0});
    out.push_back({"  by the departure time", "query/sort-by-time", "limit/sort", "", 0, 0, 0});
}

// Each query follows one pattern: add ours, the scan and the peer, then push a Comparison. The
// names in it are plain strings that must match the registered ones letter for letter. Its last
// three numbers are the targets: the most ours may take as a multiple of the limit, the least the
// peer must take as a multiple of ours, and a ceiling in milliseconds, with 0 for no target.
std::vector<Comparison> registerBenchmarks(const std::filesystem::path& peer) {
    const BenchNetwork& n = benchNetwork();
    const data::TimetableDb& db = n.db;
    const std::string a = n.busiest.name, b = n.secondBusiest.name;
    std::vector<Comparison> out;
    registerLoading();
    registerRecordFetch();
    out.push_back(
        {"load all tables (kelu.dll), fresh memory as at start", "load/loadTables", "limit/loadTables", "", 3, 0, 0});
    out.push_back(
        {"load all tables, memory already mapped", "load/loadTables-warm", "limit/loadTables-warm", "", 3, 0, 0});

    addQuery("query/station-to-station", [&n, a, b](Page& p) { return stationQuery(p, a, b); });
    addScan("limit/station-to-station",
            std::make_shared<RecordScan>(scanStationPair(db, rangeOf(n.busiest), rangeOf(n.secondBusiest))));
    addPeer("peer/station-to-station", peer, kStationToStationSql, patternOf(utf8(a)), patternOf(utf8(b)));
    // With 10 and 10, a scan of 50 microseconds allows the query 500, and a query that takes 300
    // needs the peer to take at least 3000.
    out.push_back({"station to station, two busiest stations", "query/station-to-station", "limit/station-to-station",
                   "peer/station-to-station", 10, 10, 0});

    // A page of its own every time: its fare tables index the stations on first use.
    benchmark::RegisterBenchmark("query/station-to-station-first", [a, b](benchmark::State& state) {
        // Does not go through addQuery, which would reuse one page: here building and destroying
        // the page are part of the measured time.
        for (auto _ : state) {
            Page page;
            if (stationQuery(page, a, b) != Outcome::Ran) state.SkipWithError("the query was refused");
        }
    })->Unit(benchmark::kMicrosecond);
    out.push_back(
        {"  the same as the first query of a new query page", "query/station-to-station-first", "", "", 0, 0, 0});

    addQuery("query/departures-only", [&n, a, b](Page& p) { return stationQuery(p, a, ""); });
    addScan("limit/departures-only", std::make_shared<RecordScan>(scanDepartures(db, rangeOf(n.busiest))));
    addPeer("peer/departures-only", peer, kDeparturesSql, patternOf(utf8(a)), "");
    out.push_back({"departures only, busiest station", "query/departures-only", "limit/departures-only",
                   "peer/departures-only", 10, 0, 0});

    addQuery("query/arrivals-only", [&n, a, b](Page& p) { return stationQuery(p, "", a); });
    addScan("limit/arrivals-only", std::make_shared<RecordScan>(scanArrivals(db, rangeOf(n.busiest))));
    addPeer("peer/arrivals-only", peer, kArrivalsSql, patternOf(utf8(a)), "");
    out.push_back({"arrivals only, busiest station", "query/arrivals-only", "limit/arrivals-only", "peer/arrivals-only",
                   10, 0, 0});

    // Kept as a named action because it also fills the pages for the filter and sort benchmarks
    // below, which therefore work on the same rows as this query.
    auto timetable = [&n, a, b](Page& p) {
        p.session.setInputText(query::Input::Station, a);
        return p.session.runStationTimetable();
    };
    addQuery("query/station-timetable", timetable);
    addScan("limit/station-timetable", std::make_shared<RecordScan>(scanStationTimetable(db, rangeOf(n.busiest))));
    addPeer("peer/station-timetable", peer, kStationTimetableSql, patternOf(utf8(a)), "");
    out.push_back({"station timetable, busiest station (search and refresh)", "query/station-timetable",
                   "limit/station-timetable", "peer/station-timetable", 10, 10, 0});
    addQuery("query/station-timetable-search", [&n, a, b](Page& p) {
        p.session.setInputText(query::Input::Station, a);
        p.session.setMode(query::QueryMode::StationTimetable);
        return p.session.searchStationTimetable();
    });
    out.push_back({"  the search alone, listing its rows", "query/station-timetable-search", "limit/station-timetable",
                   "", 10, 0, 0});

    addQuery("query/train-number", [&n, a, b](Page& p) {
        p.session.setInputText(query::Input::TrainNumber, n.digitsQuery);
        return p.session.runTrainNumberQuery();
    });
    addScan("limit/train-number", std::make_shared<RecordScan>(scanTrainDigits(db, n.digitsQuery)));
    addPeer("peer/train-number", peer, kTrainNumberSql, n.digitsQuery, "");
    out.push_back({"train number " + n.digitsQuery + " (every prefix)", "query/train-number", "limit/train-number",
                   "peer/train-number", 10, 0, 0});

    addQuery("query/transfer", [&n, a, b](Page& p) {
        p.session.setInputText(query::Input::Departure, n.cityA);
        p.session.setInputText(query::Input::Arrival, n.cityB);
        return p.session.runTransferQuery();
    });
    // Both city names are looked up as station names, so the limit covers the stop ranges of the
    // stations that carry those plain names.
    const auto transferScan =
        std::make_shared<RecordScan>(scanTransfer(db, rangeOfName(db, n.cityA), rangeOfName(db, n.cityB)));
    addScan("limit/transfer", transferScan);
    addPeer("peer/transfer", peer, kTransferSql, patternOf(utf8(n.cityA)), patternOf(utf8(n.cityB)));
    out.push_back({"transfer candidates between the two busiest cities", "query/transfer", "limit/transfer",
                   "peer/transfer", 10, 0, 0});
    // Picks the transfer station once, at registration, so that the choice costs the timed query
    // nothing.
    Page probe;
    const std::string via = bestTransfer(probe);
    // The legs depend on a transfer query having run and a station having been chosen, in that
    // order. Each iteration repeats all three steps, so the figure includes the candidate search.
    addQuery("query/transfer-legs", [&n, via](Page& p) {
        p.session.setInputText(query::Input::Departure, n.cityA);
        p.session.setInputText(query::Input::Arrival, n.cityB);
        if (p.session.runTransferQuery() != Outcome::Ran) return Outcome::Refused;
        p.session.chooseTransferStation(via);
        return p.session.runTransferLegs();
    });
    out.push_back({"  and both legs through the best candidate, " + utf8(via), "query/transfer-legs", "", "", 0, 0, 0});

    const std::string letter(1, n.largestLetter);
    benchmark::RegisterBenchmark("query/suggestions", [letter](benchmark::State& state) {
        std::size_t names = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(
                names = query::suggestStations(benchNetwork().db, letter, query::StationBox::Departure).names.size());
        state.counters["names"] = double(names);
    })->Unit(benchmark::kMicrosecond);
    addScan("limit/suggestions", std::make_shared<RecordScan>(scanInitialsGroup(db, n.largestLetter)));
    addPeer("peer/suggestions", peer, kSuggestionsSql, letter + "*", "");
    // The only query here with an absolute ceiling: besides staying within 10 times its scan, it
    // must finish in under 16 milliseconds.
    out.push_back({"suggestions for \"" + letter + "\" (largest initials group)", "query/suggestions",
                   "limit/suggestions", "peer/suggestions", 10, 0, 16});

    addQuery("query/all-fares", [&n, a, b](Page& p) {
        p.session.setInputText(query::Input::TrainNumber, n.longestTrainNumber);
        // Both station boxes are emptied so that the train number is the only input given.
        p.session.setInputText(query::Input::Departure, {});
        p.session.setInputText(query::Input::Arrival, {});
        return query::showAllFares(p.session).outcome;
    });
    addScan("limit/all-fares", std::make_shared<RecordScan>(scanAllFares(db, n.longestTrain)));
    addPeer("peer/all-fares", peer, kAllFaresSql, utf8(n.longestTrainNumber), "");
    out.push_back({"all fares of the longest train " + n.longestTrainNumber, "query/all-fares", "limit/all-fares",
                   "peer/all-fares", 10, 0, 0});

    // The largest result of the queries above, refreshed by a filter checkbox. The limit is
    // one pass over the texts of its list, held by a page of its own that nothing changes.
    auto largest = std::make_shared<Page>();
    timetable(*largest);
    benchmark::RegisterBenchmark("query/filter-refresh", [largest](benchmark::State& state) {
        bool on = false;
        // Flipping the value makes every iteration a real change of the filter; half of them
        // switch it on and half off.
        for (auto _ : state) largest->session.setFilter(query::Filter::Ordinary, on = !on);
        // Leaves the shared page as it was found, so a repeated run starts with the filter off and
        // the rows counter is taken in that state too.
        largest->session.setFilter(query::Filter::Ordinary, false);
        state.counters["rows"] = largest->session.rows().count();
    })->Unit(benchmark::kMicrosecond);
    auto shown = std::make_shared<Page>();
    timetable(*shown);
    auto listed = std::make_shared<RecordScan>(db);
    const query::ResultTable& table = shown->session.table();
    for (int i = 0; i < table.rowCount(); ++i)
        for (int c = 0; c < table.columnCount(); ++c) listed->addText(table.text(i, c));
    // shown is captured without being used in the body: it keeps the page whose texts went into
    // the scan alive for as long as the benchmark.
    benchmark::RegisterBenchmark("limit/filter-refresh", [shown, listed](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(listed->run());
        state.counters["bytes"] = double(listed->byteCount());
    })->Unit(benchmark::kMicrosecond);
    out.push_back({"filter checkbox on the station timetable's rows", "query/filter-refresh", "limit/filter-refresh",
                   "", 10, 0, 0});
    // Runs the timetable action again on pages of its own, so the sorting does not disturb the
    // order of the rows in the filter benchmarks.
    registerSorts(out, timetable);
    registerJourneyBenchmarks(out);
    return out;
}

} // namespace mocheng::bench
