/*
 * Gathers the timings of a benchmark run and prints them as a Markdown table against limits and
 * peers. The reporter stores seconds per iteration under each run's name while the benchmarks
 * execute, and printRatios later looks the names of each Comparison up there, so it has to come
 * after the run. A negative time means "no figure" throughout and turns into a dash or empty
 * cells. The memory report is separate: it is measured on a store loaded for that purpose and
 * printed with the inputs.
 */
#include "ratio_report.h"

#include "data/record.h"
#include "text/gb2312.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace mocheng::bench {
namespace {

// The unit follows the size: 0.00025 gives "250.0 µs" and 0.0123 gives "12.30 ms".
std::string duration(double seconds) {
    char buf[32];
    if (seconds < 0) return "-";
    if (seconds < 1e-3)
        std::snprintf(buf, sizeof buf, "%.1f µs", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.2f s", seconds);
    return buf;
}

std::string ratio(double r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, r < 10 ? "%.2f" : "%.0f", r);
    return buf;
}

// kB from a "Name:   1234 kB" line of /proc/self/status.
long long statusKb(const char* key) {
    // The key must include its colon, since atoll starts right after it, skips the blanks and
    // stops before "kB". The result is -1 when the file cannot be read or has no such line.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key));
    return -1;
}

std::string mb(long long bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / 1e6);
    return buf;
}

} // namespace

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    // Aggregate rows such as mean and median are left out, so the samples stay raw. Repetitions
    // share a run name and append to one list; 2 s over 1000 iterations is stored as 0.002.
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
            times_[r.run_name.str()].push_back(r.real_accumulated_time / double(r.iterations));
}

double CollectingReporter::seconds(const std::string& name) const {
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return -1;
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    // With an even count this is the upper of the two middle values: index 2 of 4 samples.
    return t[t.size() / 2];
}

MemoryReport measureLoadMemory(const std::filesystem::path& dataFile) {
    MemoryReport m;
    m.fileBytes = std::filesystem::file_size(dataFile);
    const long long before = statusKb("VmRSS:"), peakBefore = statusKb("VmHWM:");
    {
        // The store has to be alive while the figures below are read, or its memory might already
        // be given back. When loadFile reports a failure, only the file size is filled in.
        data::TimetableDb db;
        if (db.loadFile(dataFile)) return m;
        m.storeBytes = db.image().size();
        m.residentGrowth = (statusKb("VmRSS:") - before) * 1024;
        // VmHWM is the highest mark of the whole process, so growth counts from the older peak:
        // 150000 kB before and 180000 kB after give 30000 kB, and a load that stays below the old
        // peak gives 0.
        m.peakGrowth = (statusKb("VmHWM:") - std::max(before, peakBefore)) * 1024;
    }
    return m;
}

void printInputs(std::ostream& out, const BenchNetwork& n, const MemoryReport& m) {
    auto station = [](const StationPick& s) {
        return text::toUtf8(s.name) + " (" + std::to_string(s.stopCount()) + " stop records)";
    };
    const data::TimetableDb& db = n.db;
    out << "network " << n.dataFile.string() << ": " << m.fileBytes << " bytes, "
        << db.recordCount(data::Table::Stations) << " stations, " << db.recordCount(data::Table::Trains) << " trains, "
        << db.recordCount(data::Table::Stops) << " stops\n"
        << "travel date " << int(n.travelDate.year()) << "-" << unsigned(n.travelDate.month()) << "-"
        << unsigned(n.travelDate.day()) << "\n"
        << "busiest station " << station(n.busiest) << ", second " << station(n.secondBusiest) << "\n"
        << "transfer cities " << text::toUtf8(n.cityA) << " and " << text::toUtf8(n.cityB) << "\n"
        << "largest initials group " << n.largestLetter << " (" << n.letterGroupSize << " stations)\n"
        << "longest train " << n.longestTrainNumber << "\n"
        << "loaded store " << mb(long(m.storeBytes)) << " for a file of " << mb(long(m.fileBytes)) << " ("
        << ratio(double(m.storeBytes) / double(m.fileBytes)) << "x); resident growth " << mb(m.residentGrowth)
        << ", peak growth while loading " << mb(m.peakGrowth) << "\n\n";
}

void printRatios(std::ostream& out, const std::vector<Comparison>& comparisons, const CollectingReporter& r) {
    out << "\n| query | ours | physical limit | ours / limit | target | SQLite | SQLite / ours | target |\n"
        << "|---|---:|---:|---:|---|---:|---:|---|\n";
    for (const Comparison& c : comparisons) {
        const double ours = r.seconds(c.ours);
        out << "| " << c.title << " | " << duration(ours);
        const double limit = c.limit.empty() ? -1 : r.seconds(c.limit);
        // Without both times the limit and ratio cells stay empty, but the row still ends inside
        // the target cell, where the absolute target may follow.
        if (limit > 0 && ours > 0) {
            const double x = ours / limit;
            out << " | " << duration(limit) << " | " << ratio(x) << " | ";
            if (c.limitTarget > 0) out << "≤ " << c.limitTarget << (x <= c.limitTarget ? " met" : " **missed**");
        } else {
            out << " | | | ";
        }
        // Shares the cell with the limit target, hence the "; " between them. A benchmark without
        // a time counts as missed.
        if (c.absoluteMs > 0)
            out << (c.limitTarget > 0 ? "; " : "") << "< " << c.absoluteMs << " ms"
                << (ours >= 0 && ours * 1e3 < c.absoluteMs ? " met" : " **missed**");
        const double peer = c.peer.empty() ? -1 : r.seconds(c.peer);
        if (peer > 0 && ours > 0) {
            // Turned round compared with the limit ratio, so larger is better: 12 ms for the peer
            // and 2 ms for ours give 6.00, which meets a target of 5.
            const double x = peer / ours;
            out << " | " << duration(peer) << " | " << ratio(x) << " | ";
            if (c.peerTarget > 0) out << "≥ " << c.peerTarget << (x >= c.peerTarget ? " met" : " **missed**");
            out << " |\n";
        } else {
            out << " | | | |\n";
        }
    }
}

} // namespace mocheng::bench
