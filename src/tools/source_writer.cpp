/*
 * Turns a NetworkSource into CSV texts held in memory and, on request, puts them on disk. A
 * FileWriter starts with the header from its spec, collects rows and then hands its text to the
 * shared SourceFiles under the spec's file name. Trains are written in one pass that fills five
 * files side by side, with the train id as the first cell tying their rows together. Station names
 * and train numbers are held as GB text and become UTF-8 on the way out. The directory variant
 * renders the whole set before it opens the first file.
 */
#include "tools/source_writer.h"

#include "text/gb2312.h"
#include "tools/csv.h"
#include "tools/source_fields.h"
#include "tools/source_files.h"

#include <fstream>

namespace mocheng::tools {
namespace {

std::string utf8(std::string_view gb) { return text::toUtf8(gb); }
std::string num(long long v) { return std::to_string(v); }

// Collects the text of one file. The spec is kept by reference and must outlive the writer, which
// holds for the constants passed here.
class FileWriter {
public:
    explicit FileWriter(const SourceFileSpec& spec) : spec_(spec) {
        appendCsvLine(text_, {spec.columns.begin(), spec.columns.end()});
    }
    void row(const std::vector<std::string>& cells) { appendCsvLine(text_, cells); }
    // Moves the text out, so this comes after the last row and is called once per writer.
    void into(SourceFiles& files) { files.texts[std::string(spec_.name)] = std::move(text_); }

private:
    const SourceFileSpec& spec_;
    std::string text_;
};

void writeTrains(const NetworkSource& net, SourceFiles& files) {
    FileWriter trains(kTrainsFile), categories(kCategoriesFile), stops(kStopsFile), dayRules(kDayRulesFile),
        fareRules(kFareRulesFile);
    for (const auto& t : net.trains) {
        const auto& c0 = t.categories[0];
        // A per-category train shows "-" as its tariff and blank percents; its real values go to
        // the categories file. Other trains put category 0 straight into this row.
        trains.row({t.id, utf8(t.numbers), std::string(1, t.classCode), t.seats, std::string(1, t.airConditioned),
                    t.perCategory ? "-" : c0.tariff, t.perCategory ? "" : c0.percent1, t.perCategory ? "" : c0.percent2,
                    num(t.cycle), num(t.pattern), formatDate(t.validFrom), formatDate(t.validTo)});
        if (t.perCategory) {
            for (int j = 0; j < kTariffCategories; ++j) {
                const auto& c = t.categories[j];
                // Blank categories are left out, except category 0, so a per-category train has at
                // least one row there.
                if (j > 0 && c.tariff.empty() && c.percent1.empty() && c.percent2.empty() && c.lineCode.empty())
                    continue;
                categories.row({t.id, num(j), c.tariff, c.percent1, c.percent2, c.lineCode});
            }
        }
        for (const auto& s : t.stops) {
            std::string km;
            // The distances share one cell, separated by spaces: 120, 120 and 95 become "120 120
            // 95". A stop without them gets an empty cell.
            if (s.tariffKm)
                for (int k : *s.tariffKm) km += (km.empty() ? "" : " ") + num(k);
            stops.row({t.id, utf8(s.station), formatTime(s.arrive), formatTime(s.depart), num(s.day), num(s.km),
                       utf8(s.number), km});
        }
        for (const auto& r : t.dayRules)
            dayRules.row({t.id, formatDate(r.from), formatDate(r.to), std::string(1, r.kind), num(r.cycle),
                          num(r.pattern), utf8(r.station), formatTime(r.arrive), formatTime(r.depart)});
        for (const auto& r : t.fareRules)
            fareRules.row({t.id, formatDate(r.from), formatDate(r.to), std::string(1, r.scope), num(r.cycle),
                           num(r.mask), r.key});
    }
    trains.into(files);
    categories.into(files);
    stops.into(files);
    dayRules.into(files);
    fareRules.into(files);
}

// Takes the leading cells by value, so the caller's list can be extended and returned with the
// fares behind it.
std::vector<std::string> fareCells(std::vector<std::string> cells, const std::array<int, kFareAmounts>& fares) {
    for (int f : fares) cells.push_back(formatTenths(f));
    return cells;
}

void writeFares(const NetworkSource& net, SourceFiles& files) {
    FileWriter scales(kFareScalesFile);
    for (const auto& b : net.bands) {
        std::vector<std::string> cells{b.scale, num(b.fromKm), num(b.toKm)};
        // The plain amounts come first as a block and the air-conditioned ones follow; the two are
        // not interleaved.
        for (int a : b.plain) cells.push_back(num(a));
        for (int a : b.airCon) cells.push_back(num(a));
        scales.row(cells);
    }
    scales.into(files);
    FileWriter stationFares(kStationFaresFile);
    for (const auto& f : net.stationFares) stationFares.row(fareCells({utf8(f.from), utf8(f.to), f.train}, f.fares));
    stationFares.into(files);
    FileWriter keyedFares(kKeyedFaresFile);
    for (const auto& f : net.keyedFares) keyedFares.row(fareCells({utf8(f.from), utf8(f.to), f.key}, f.fares));
    keyedFares.into(files);
    FileWriter adjustments(kAdjustmentsFile);
    for (const auto& a : net.adjustments)
        adjustments.row({a.train, formatDate(a.from), formatDate(a.to), num(a.all), num(a.hardSeat), num(a.softSeat),
                         num(a.hardSleeper), num(a.softSleeper)});
    adjustments.into(files);
    FileWriter exempt(kExemptFile);
    for (const auto& e : net.exempt) exempt.row({e.code, utf8(e.station)});
    exempt.into(files);
}

} // namespace

SourceFiles writeNetworkSources(const NetworkSource& net) {
    SourceFiles files;
    FileWriter network(kNetworkFile);
    const std::string version = num(net.dataVersion);
    // A version that reads as a calendar date is written like the other dates; another number
    // stays as it is.
    network.row({"dataVersion", isCalendarDate(version) ? formatDate(version) : version});
    network.into(files);
    FileWriter stations(kStationsFile);
    for (const auto& s : net.stations) stations.row({utf8(s.name), s.initials, s.province});
    stations.into(files);
    writeTrains(net, files);
    writeFares(net, files);
    return files;
}

void writeNetworkDirectory(const NetworkSource& net, const std::filesystem::path& dir) {
    std::error_code ec;
    // The error_code overload keeps a failure from surfacing as a filesystem_error, so callers see
    // only SourceError for it.
    std::filesystem::create_directories(dir, ec);
    if (ec) throw SourceError(SourcePlace{dir.string(), 0}, "cannot create the directory: " + ec.message());
    // The loop binds to a member of the temporary result, which keeps the whole temporary alive
    // until the loop ends.
    for (const auto& [name, text] : writeNetworkSources(net).texts) {
        const auto path = dir / name;
        // Binary mode keeps line ends exactly as rendered on every platform; trunc replaces an
        // earlier file of the same name.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a write that fails only at that point still shows in the
        // test below. Files written before the failing one stay in place.
        out.close();
        if (!out) throw SourceError(SourcePlace{path.string(), 0}, "cannot write the file");
    }
}

} // namespace mocheng::tools
