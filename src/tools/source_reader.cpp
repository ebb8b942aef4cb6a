/*
 * Builds a NetworkSource from the CSV texts of a network. Each table is opened against its column
 * list, then each row is wrapped in Cells, converted field by field and appended to the network or
 * to its train. Trains are read before the tables that hang data on them, since those find their
 * train through TrainIds. The first bad value ends the reading with a SourceError, so a caller
 * gets a whole network or none. The checks concern single cells and rows, with few across tables.
 */
#include "tools/source_reader.h"

#include "text/terminal_text.h"
#include "tools/csv.h"
#include "tools/source_fields.h"
#include "tools/source_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_map>

namespace mocheng::tools {
namespace {

// One row of a file, its cells found by column name.
class Cells {
public:
    // A row may be shorter than the header, its missing cells reading as empty, but not longer,
    // since an extra cell would have no column name. at() can be used here because both references
    // are already set.
    Cells(const CsvFile& file, const CsvRow& row) : file_(file), row_(row) {
        if (row.cells.size() > file.header.size())
            throw SourceError(at(), "the line has more cells than the header has columns");
    }
    SourcePlace at() const { return {file_.path, row_.line}; }
    // An absent column, a row that ends early and a blank cell all give an empty view. Optional
    // columns therefore need no separate test in the readers.
    std::string_view operator[](std::string_view column) const {
        const int c = file_.column(column);
        if (c < 0 || c >= static_cast<int>(row_.cells.size())) return {};
        return row_.cells[c];
    }
    // Also catches an optional column that is absent from the header when a certain row needs it,
    // such as "station" for a day rule of kind P.
    std::string_view required(std::string_view column) const {
        const std::string_view v = (*this)[column];
        if (v.empty()) throw SourceError(at(), std::string(column) + " is empty");
        return v;
    }

private:
    // References, not copies: the CsvFile must outlive the Cells made from it. Each reader keeps
    // it in a local for the whole loop.
    const CsvFile& file_;
    const CsvRow& row_;
};

// Gives the parsed table with its header checked. A missing optional file gives a table without
// rows, so the readers simply loop zero times.
CsvFile openTable(const SourceFiles& files, const SourceFileSpec& spec) {
    const std::string path =
        files.directory.empty() ? std::string(spec.name) : files.directory + "/" + std::string(spec.name);
    const auto it = files.texts.find(std::string(spec.name));
    if (it == files.texts.end()) {
        if (spec.required) throw SourceError(SourcePlace{path, 0}, "the file is missing");
        CsvFile empty;
        empty.path = path;
        return empty;
    }
    CsvFile file = parseCsv(it->second, path);
    const SourcePlace header{path, file.headerLine};
    if (file.header.empty()) {
        if (spec.required) throw SourceError(SourcePlace{path, 0}, "the file has no header line");
        return file;
    }
    // Refusing unknown columns keeps a misspelt optional one from being taken as absent: "patern"
    // would otherwise leave each train with the default pattern without a word.
    for (const auto& name : file.header)
        if (std::find(spec.columns.begin(), spec.columns.end(), name) == spec.columns.end())
            throw SourceError(header, "unknown column " + text::quotedPrefix(name));
    for (const auto column : spec.requiredColumns)
        if (file.column(column) < 0) throw SourceError(header, "the column " + std::string(column) + " is missing");
    return file;
}

// Lower case is accepted and raised: "bjx" gives "BJX". The reasons quote `cell`, since `s` may
// already be partly changed.
std::string parseInitials(std::string_view cell, const SourcePlace& at) {
    std::string s(cell);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            throw SourceError(at, "initials " + text::quotedPrefix(cell) + " must be letters A to Z");
    }
    if (s.empty() || s.size() > 5)
        throw SourceError(at, "initials " + text::quotedPrefix(cell) + " must have 1 to 5 letters");
    return s;
}

// `allowed` is a set of single characters. The size is tested first, so an empty cell is refused
// before its first character is read.
char oneCharacter(std::string_view cell, const SourcePlace& at, std::string_view what, std::string_view allowed) {
    if (cell.size() != 1 || allowed.find(cell[0]) == std::string_view::npos)
        throw SourceError(at, std::string(what) + " " + text::quotedPrefix(cell) + " must be one of " +
                                  std::string(allowed));
    return cell[0];
}

// A decimal day pattern; empty means every day of the cycle.
long long parsePattern(std::string_view cell, const SourcePlace& at, std::string_view what, int cycle) {
    // The largest pattern has one bit for each day of the cycle: a cycle of 3 allows up to 7, so 5
    // passes and 8 is refused. From 34 days on, the limit of 9999999999 is already below 2^34 - 1,
    // so no accepted value can pass the cycle. The split also keeps the shift below the width of
    // long long for cycles up to 99.
    const long long all = cycle >= 34 ? 9999999999LL : (1LL << cycle) - 1;
    const long long v = parseNumber(cell, at, what, 0, 9999999999LL, all);
    if (cycle < 34 && v > all)
        throw SourceError(at, std::string(what) + " " + std::to_string(v) + " marks days beyond its cycle of " +
                                  std::to_string(cycle) + " days");
    return v;
}

void readNetwork(const SourceFiles& files, NetworkSource& net) {
    const CsvFile file = openTable(files, kNetworkFile);
    bool haveVersion = false;
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        const std::string_view key = c.required("key");
        if (key == "dataVersion") {
            // Normally the release date; any positive number is taken.
            const std::string_view v = c.required("value");
            // A dash selects the date form: "2026-12-18" becomes 20261218. Without one the value
            // is a plain number from 1 up to the largest int and is not checked against the
            // calendar.
            net.dataVersion = v.find('-') != std::string_view::npos
                                  ? std::stoi(parseDate(v, c.at(), "dataVersion"))
                                  : static_cast<int>(parseNumber(v, c.at(), "dataVersion", 1, 2147483647, 0));
            haveVersion = true;
        } else {
            throw SourceError(c.at(), "unknown key " + text::quotedPrefix(key));
        }
    }
    // Reached when the file has a proper header but no row with the key.
    if (!haveVersion) throw SourceError(SourcePlace{file.path, 0}, "dataVersion is not given");
}

// Names are converted to GB2312, as are the station names in the other tables, so that they can be
// compared byte for byte. The province is copied as written.
void readStations(const SourceFiles& files, NetworkSource& net) {
    const CsvFile file = openTable(files, kStationsFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        StationSource s;
        s.at = c.at();
        s.name = parseGbText(c.required("name"), s.at, "station name", 10);
        s.initials = parseInitials(c.required("initials"), s.at);
        s.province = std::string(c["province"]);
        net.stations.push_back(std::move(s));
    }
}

// Fills the fields of the train itself; stops, rules and per-category tariffs are attached later
// by their own readers. A repeated id is not noticed here but when TrainIds is built.
void readTrains(const SourceFiles& files, NetworkSource& net) {
    const CsvFile file = openTable(files, kTrainsFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        TrainSource t;
        t.at = c.at();
        t.id = std::string(c.required("id"));
        const auto numbers = parseGbText(c.required("numbers"), t.at, "numbers", 19);
        t.numbers = numbers;
        t.classCode = oneCharacter(c.required("class"), t.at, "class", "123458ADGH");
        t.seats = std::string(c.required("seats"));
        // The length is tested first, so the four indexes exist. "1311" passes; "1811" fails
        // because the second digit goes only to 7.
        const bool seatsOk = t.seats.size() == 4 && (t.seats[0] == '0' || t.seats[0] == '1') && t.seats[1] >= '0' &&
                             t.seats[1] <= '7' && (t.seats[2] == '0' || t.seats[2] == '1') &&
                             (t.seats[3] == '0' || t.seats[3] == '1');
        if (!seatsOk)
            throw SourceError(
                t.at, "seats " + text::quotedPrefix(t.seats) +
                          " must be four digits: hard seat 0/1, seat classes 0-7, hard sleeper 0/1, soft sleeper 0/1");
        t.airConditioned = oneCharacter(c.required("aircon"), t.at, "aircon", "01");
        const std::string_view tariff = c.required("tariff");
        if (tariff == "-") {
            t.perCategory = true;
            // Percentages given here would have no place to go, as those of such a train come per
            // category, so they are refused rather than dropped.
            if (!c["percent1"].empty() || !c["percent2"].empty())
                throw SourceError(t.at, "a train with tariff \"-\" takes its percentages from " +
                                            std::string(kCategoriesFile.name));
        } else {
            // Only category 0 is filled for a train with a single tariff; the other five stay
            // empty.
            t.categories[0].tariff = std::string(1, oneCharacter(tariff, t.at, "tariff", "012345678-"));
            t.categories[0].percent1 = parseDigits(c["percent1"], t.at, "percent1", 2);
            t.categories[0].percent2 = parseDigits(c["percent2"], t.at, "percent2", 2);
        }
        // The cycle must be read before the pattern, whose upper limit depends on it. With both
        // blank, the cycle is 1 and the pattern 1.
        t.cycle = static_cast<int>(parseNumber(c["cycle"], t.at, "cycle", 1, 99, 1));
        t.pattern = parsePattern(c["pattern"], t.at, "pattern", t.cycle);
        t.validFrom = parseDate(c.required("validFrom"), t.at, "validFrom");
        t.validTo = parseDate(c.required("validTo"), t.at, "validTo");
        net.trains.push_back(std::move(t));
    }
}

// Finds trains by id for the tables that refer to them. It stores positions in net.trains, so that
// vector must not be reordered or shortened while this is in use; trains added later would not be
// found.
class TrainIds {
public:
    explicit TrainIds(NetworkSource& net) : net_(net) {
        for (std::size_t i = 0; i < net.trains.size(); ++i) {
            if (!index_.emplace(net.trains[i].id, i).second)
                throw SourceError(net.trains[i].at, "train id " + shownValue(net.trains[i].id) + " is used twice");
        }
    }
    // Although the method is const, the train it returns can be changed: the readers add their
    // rows directly to the network through it.
    TrainSource& find(std::string_view id, const SourcePlace& at) const {
        const auto it = index_.find(std::string(id));
        if (it == index_.end()) throw SourceError(at, "unknown train " + shownValue(id));
        return net_.trains[it->second];
    }

private:
    NetworkSource& net_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Rows may come in any order. Categories without a row keep their empty fields.
void readCategories(const SourceFiles& files, const TrainIds& ids) {
    const CsvFile file = openTable(files, kCategoriesFile);
    // Pairs of train id and category already read. Without it a second row would silently
    // overwrite the first.
    std::set<std::pair<std::string, int>> seen;
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        TrainSource& t = ids.find(c.required("train"), c.at());
        if (!t.perCategory)
            throw SourceError(c.at(), "train " + shownValue(t.id) + " has per-category tariffs only with tariff \"-\"");
        const int j = static_cast<int>(parseNumber(c.required("category"), c.at(), "category", 0, 5, 0));
        if (!seen.emplace(t.id, j).second)
            throw SourceError(c.at(),
                              "category " + std::to_string(j) + " of train " + shownValue(t.id) + " is given twice");
        CategorySource& cat = t.categories[j];
        const std::string_view code = c["tariff"];
        // Category 0 must have a tariff, so a blank cell is refused there; categories 1 to 5 may
        // leave it blank and stay without one.
        if (j == 0 || !code.empty())
            cat.tariff =
                std::string(1, oneCharacter(j == 0 ? c.required("tariff") : code, c.at(), "tariff", "012345678"));
        cat.percent1 = parseDigits(c["percent1"], c.at(), "percent1", 2);
        cat.percent2 = parseDigits(c["percent2"], c.at(), "percent2", 2);
        const std::string_view line = c["lineCode"];
        if (!line.empty()) {
            if (j == 0) throw SourceError(c.at(), "category 0 has no line code");
            cat.lineCode = parseDigits(line, c.at(), "lineCode", 3);
            // parseDigits accepts fewer digits than its width, so the exact length is checked
            // here: "12" is refused, "012" is kept.
            if (cat.lineCode.size() != 3)
                throw SourceError(c.at(), "lineCode " + text::quotedPrefix(line) + " must have three digits");
        }
    }
}

// Expects exactly seven numbers; several blanks in a row, or blanks at either end, do no harm. "0
// 12 12 0 0 0 0" is a valid cell, while an empty text would fail the count at the end.
std::array<int, kTariffKmCategories> parseTariffKm(std::string_view cell, const SourcePlace& at) {
    std::array<int, kTariffKmCategories> km{};
    std::size_t n = 0, pos = 0;
    while (pos < cell.size()) {
        while (pos < cell.size() && cell[pos] == ' ') ++pos;
        if (pos >= cell.size()) break;
        std::size_t end = cell.find(' ', pos);
        if (end == std::string_view::npos) end = cell.size();
        // Must come before the store, which would otherwise write past the end of the array at an
        // eighth number.
        if (n == km.size()) throw SourceError(at, "tariffKm has more than seven numbers");
        km[n++] = static_cast<int>(parseNumber(cell.substr(pos, end - pos), at, "tariffKm", 0, 9999, 0));
        pos = end;
    }
    if (n != km.size()) throw SourceError(at, "tariffKm needs seven numbers separated by blanks");
    return km;
}

// Minutes since midnight: "0805" gives 8 * 60 + 5 = 485. The text must be a checked time; an empty
// one would make stoi throw.
int minutesOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2)); }

// The rows of one train must be in route order, because day and number carry over from the row
// before. Rows of different trains may be mixed, as the running state is kept for each train.
void readStops(const SourceFiles& files, const TrainIds& ids) {
    const CsvFile file = openTable(files, kStopsFile);
    struct Running {
        int day = 0;
        // Below any real minute, so the first time of a train cannot raise the day.
        int lastMinute = -1;
    };
    // Keyed by address, which is sound because net.trains does not grow while the stops are read.
    std::unordered_map<const TrainSource*, Running> running;
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        TrainSource& t = ids.find(c.required("train"), c.at());
        StopSource s;
        s.at = c.at();
        s.station = parseGbText(c.required("station"), s.at, "station", 10);
        s.arrive = parseTime(c["arrive"], s.at, "arrive");
        s.depart = parseTime(c["depart"], s.at, "depart");
        s.km = static_cast<int>(parseNumber(c.required("km"), s.at, "km", 0, 9999, 0));
        // The day follows the clock when it is not given: it goes up whenever a time is
        // earlier than the one before it.
        Running& r = running[&t];
        // Arrival comes before departure, as on the clock. After leaving at 23:50 (1430), an
        // arrival at 00:10 (10) is smaller and raises the day to 1; leaving at 00:15 keeps it. A
        // stop entered at 23:58 and left at 00:03 gets the day of its departure. Equal times do
        // not raise the day, and a gap of 24 hours or more cannot be seen, so it needs an explicit
        // day.
        for (const std::string* time : {&s.arrive, &s.depart}) {
            if (time->empty()) continue;
            const int m = minutesOf(*time);
            if (m < r.lastMinute) ++r.day;
            r.lastMinute = m;
        }
        // A given day replaces the derived one, and later stops count on from it: after a given 2,
        // the next passing of midnight gives 3. The test for blank is needed because parseNumber
        // would return 0 and reset the count.
        if (!c["day"].empty()) r.day = static_cast<int>(parseNumber(c["day"], s.at, "day", 0, 9, 0));
        s.day = r.day;
        if (!c["number"].empty()) {
            s.number = parseGbText(c["number"], s.at, "number", 5);
        } else {
            // The first stop takes the first of the train's numbers, "K1" from "K1/K4", or the
            // whole text when there is no slash. Later stops repeat the number before them until a
            // row changes it.
            s.number = t.stops.empty() ? t.numbers.substr(0, t.numbers.find('/')) : t.stops.back().number;
        }
        // A blank cell leaves the optional unset, which stays distinct from seven zeros.
        if (!c["tariffKm"].empty()) s.tariffKm = parseTariffKm(c["tariffKm"], s.at);
        t.stops.push_back(std::move(s));
    }
}

// Appends the rules to their train in file order. What a rule may carry depends on its kind, and a
// filled cell that the kind does not use is refused instead of ignored.
void readDayRules(const SourceFiles& files, const TrainIds& ids) {
    const CsvFile file = openTable(files, kDayRulesFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        TrainSource& t = ids.find(c.required("train"), c.at());
        DayRuleSource r;
        r.at = c.at();
        r.from = parseDate(c.required("from"), r.at, "from");
        r.to = parseDate(c.required("to"), r.at, "to");
        r.kind = oneCharacter(c.required("kind"), r.at, "kind", "01PQR");
        r.cycle = static_cast<int>(parseNumber(c["cycle"], r.at, "cycle", 1, 99, 1));
        r.pattern = parsePattern(c["pattern"], r.at, "pattern", r.cycle);
        const bool atStation = r.kind == 'P' || r.kind == 'Q' || r.kind == 'R';
        if (atStation)
            r.station = parseGbText(c.required("station"), r.at, "station", 10);
        else if (!c["station"].empty())
            throw SourceError(r.at, std::string("a rule of kind ") + r.kind + " names no station");
        // Kind P needs both times; required() refuses a blank before parseTime would let it
        // through as empty.
        if (r.kind == 'P') {
            r.arrive = parseTime(c.required("arrive"), r.at, "arrive");
            r.depart = parseTime(c.required("depart"), r.at, "depart");
        } else if (!c["arrive"].empty() || !c["depart"].empty()) {
            throw SourceError(r.at, "only a rule of kind P changes times");
        }
        t.dayRules.push_back(std::move(r));
    }
}

void readFareRules(const SourceFiles& files, const TrainIds& ids) {
    const CsvFile file = openTable(files, kFareRulesFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        TrainSource& t = ids.find(c.required("train"), c.at());
        FareRuleSource r;
        r.at = c.at();
        r.from = parseDate(c.required("from"), r.at, "from");
        r.to = parseDate(c.required("to"), r.at, "to");
        r.scope = oneCharacter(c.required("scope"), r.at, "scope", "zOM346A");
        r.cycle = static_cast<int>(parseNumber(c["cycle"], r.at, "cycle", 1, 99, 1));
        // The mask follows the same limits as a day pattern: with a cycle of 2 it may be at most
        // 3.
        r.mask = parsePattern(c["mask"], r.at, "mask", r.cycle);
        // Kept as text with its leading zeros; a key shorter than five digits also passes here.
        r.key = parseDigits(c.required("key"), r.at, "key", 5);
        t.fareRules.push_back(std::move(r));
    }
}

// Each row gives one distance band of a scale. Its order relative to other bands, and that of its
// two distances, is not checked here.
void readBands(const SourceFiles& files, NetworkSource& net) {
    const CsvFile file = openTable(files, kFareScalesFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        BandSource b;
        b.at = c.at();
        b.scale = parseDigits(c.required("scale"), b.at, "scale", 3);
        if (b.scale.size() != 3)
            throw SourceError(b.at, "scale " + text::quotedPrefix(b.scale) + " must have three digits");
        b.fromKm = static_cast<int>(parseNumber(c.required("fromKm"), b.at, "fromKm", 0, 9999, 0));
        b.toKm = static_cast<int>(parseNumber(c.required("toKm"), b.at, "toKm", 0, 9999, 0));
        // One index serves both column lists and both arrays, so the order of the columns in the
        // lists fixes the place of each amount. Amounts are whole yuan here, unlike the tenths of
        // the other fare tables.
        for (int a = 0; a < kFareAmounts; ++a) {
            b.plain[a] =
                static_cast<int>(parseNumber(c[kBandAmountColumns[a]], b.at, kBandAmountColumns[a], 0, 999, 0));
            b.airCon[a] =
                static_cast<int>(parseNumber(c[kBandAirConColumns[a]], b.at, kBandAirConColumns[a], 0, 999, 0));
        }
        net.bands.push_back(std::move(b));
    }
}

// Shared by the station and the keyed fares, which have the same nine columns. The limit of 99999
// tenths is 9999.9 yuan; a blank amount becomes 0.
std::array<int, kFareAmounts> parseFares(const Cells& c) {
    std::array<int, kFareAmounts> fares{};
    for (int a = 0; a < kFareAmounts; ++a)
        fares[a] = parseTenths(c[kTableFareColumns[a]], c.at(), kTableFareColumns[a], 99999);
    return fares;
}

void readFareTables(const SourceFiles& files, NetworkSource& net) {
    const CsvFile stationFile = openTable(files, kStationFaresFile);
    for (const auto& row : stationFile.rows) {
        const Cells c(stationFile, row);
        StationFareSource f;
        f.at = c.at();
        f.from = parseGbText(c.required("from"), f.at, "from", 10);
        f.to = parseGbText(c.required("to"), f.at, "to", 10);
        // The id is stored as text without a lookup in TrainIds, so this reader accepts one that
        // no train has.
        f.train = std::string(c.required("train"));
        f.fares = parseFares(c);
        net.stationFares.push_back(std::move(f));
    }
    const CsvFile keyedFile = openTable(files, kKeyedFaresFile);
    for (const auto& row : keyedFile.rows) {
        const Cells c(keyedFile, row);
        KeyedFareSource f;
        f.at = c.at();
        f.from = parseGbText(c.required("from"), f.at, "from", 10);
        f.to = parseGbText(c.required("to"), f.at, "to", 10);
        f.key = parseDigits(c.required("key"), f.at, "key", 5);
        f.fares = parseFares(c);
        net.keyedFares.push_back(std::move(f));
    }
}

// Like the station fares, the rows stay in a list of the network and name their train by id; they
// are not attached to it.
void readAdjustments(const SourceFiles& files, NetworkSource& net) {
    const CsvFile file = openTable(files, kAdjustmentsFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        AdjustmentSource a;
        a.at = c.at();
        a.train = std::string(c.required("train"));
        a.from = parseDate(c.required("from"), a.at, "from");
        a.to = parseDate(c.required("to"), a.at, "to");
        // A blank percentage gives 100, the default of the struct, while a written 0 stays 0.
        const auto percent = [&](std::string_view column) {
            return static_cast<int>(parseNumber(c[column], a.at, column, 0, 999, 100));
        };
        a.all = percent("all");
        a.hardSeat = percent("hardSeat");
        a.softSeat = percent("softSeat");
        a.hardSleeper = percent("hardSleeper");
        a.softSleeper = percent("softSleeper");
        net.adjustments.push_back(std::move(a));
    }
}

void readExempt(const SourceFiles& files, NetworkSource& net) {
    const CsvFile file = openTable(files, kExemptFile);
    for (const auto& row : file.rows) {
        const Cells c(file, row);
        ExemptSource e;
        e.at = c.at();
        e.code = parseDigits(c.required("code"), e.at, "code", 3);
        // stoi cannot fail here: required() and parseDigits leave one to three digits.
        const int code = std::stoi(e.code);
        if (e.code.size() != 3 || code < 145 || code > 150)
            throw SourceError(e.at, "code " + shownValue(e.code) + " must be 145 to 150");
        e.station = parseGbText(c.required("station"), e.at, "station", 10);
        net.exempt.push_back(std::move(e));
    }
}

} // namespace

// Works on texts already in memory and opens no file itself; `directory` only makes the paths in
// the error messages.
NetworkSource readNetworkSources(const SourceFiles& files) {
    for (const auto& [name, text] : files.texts) {
        (void)text;
        // Checked before any table is read, so that a misspelt optional file, say "fare_rule.csv",
        // is reported and not taken for an absent one.
        if (!findSourceFile(name)) {
            const std::string path = files.directory.empty() ? name : files.directory + "/" + name;
            throw SourceError(SourcePlace{path, 0}, "not a source file of a network (see docs/data-format.md)");
        }
    }
    NetworkSource net;
    readNetwork(files, net);
    readStations(files, net);
    readTrains(files, net);
    // Must follow readTrains, because the index is built once from the trains present at this
    // moment. The four readers after it need the index; the remaining ones do not.
    const TrainIds ids(net);
    readCategories(files, ids);
    readStops(files, ids);
    readDayRules(files, ids);
    readFareRules(files, ids);
    readBands(files, net);
    readFareTables(files, net);
    readAdjustments(files, net);
    readExempt(files, net);
    return net;
}

// Loads the CSV files lying directly in the directory; subdirectories are not entered. Other
// extensions are skipped, so a "notes.txt" may lie there, but a "notes.csv" is refused later as an
// unknown source.
NetworkSource readNetworkDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    // The overload with an error code returns false for a path that does not exist, so that case
    // also ends in the SourceError below.
    if (!std::filesystem::is_directory(dir, ec))
        throw SourceError(SourcePlace{dir.string(), 0}, "not a directory of network sources");
    SourceFiles files;
    // Slashes at the end are dropped so that the paths in messages do not get a double one; a lone
    // "/" is kept.
    files.directory = dir.string();
    while (files.directory.size() > 1 && files.directory.back() == '/') files.directory.pop_back();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".csv") continue;
        // Binary mode hands the bytes to the CSV parser unchanged, line ends included.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) throw SourceError(SourcePlace{entry.path().string(), 0}, "cannot read the file");
        files.texts.emplace(entry.path().filename().string(), std::move(text));
    }
    return readNetworkSources(files);
}

} // namespace mocheng::tools
