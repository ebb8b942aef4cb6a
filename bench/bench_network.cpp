/*
 * Reads a timetable file and derives from its own records the inputs that the benchmarks query
 * with. loadBenchNetwork takes in the bytes, loads them into db, then runs the three pick
 * functions, which fill separate fields of the BenchNetwork being built. The finished object moves
 * into theNetwork, and benchNetwork hands out a reference to it, so loading has to come first.
 * Names stay in GB2312 here; callers convert them for SQL or display.
 */
#include "bench_network.h"

#include "data/record.h"
#include "data/station_lookup.h"
#include "text/gb2312.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace mocheng::bench {
namespace {

using data::Table;
namespace St = data::StationsLayout;
namespace Sp = data::StopsLayout;
namespace Tr = data::TrainsLayout;

std::unique_ptr<BenchNetwork> theNetwork;

// A read that ends before file_size bytes sets the stream's fail state, so it throws instead of
// returning a string padded with zero bytes.
std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::string bytes(std::filesystem::file_size(file), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return bytes;
}

StationPick pickOf(const data::TimetableDb& db, int station) {
    const std::string_view rec = db.readRecord(Table::Stations, station);
    return {station, std::string(data::trimRight(data::field(rec, St::stationName))),
            data::numberField(rec, St::firstStop), data::numberField(rec, St::lastStop)};
}

std::set<int> trainsAt(const data::TimetableDb& db, const StationPick& s) {
    std::set<int> trains;
    for (int i = s.firstStop; i <= s.lastStop; ++i)
        trains.insert(data::numberField(db.readRecord(Table::Stops, i), Sp::trainIndex));
    return trains;
}

void pickStations(BenchNetwork& n) {
    const int count = n.db.recordCount(Table::Stations);
    std::vector<StationPick> all;
    for (int i = 0; i < count; ++i) all.push_back(pickOf(n.db, i));
    // The stable sort keeps stations with equal counts in file order, so the same file gives the
    // same picks.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.stopCount() > b.stopCount(); });
    if (all.empty()) throw std::runtime_error("the data file has no stations");
    n.busiest = all[0];
    const std::set<int> busiestTrains = trainsAt(n.db, n.busiest);
    // If no station of another city shares a train with the busiest, secondBusiest keeps its
    // defaults: index -1 and an empty name.
    for (std::size_t i = 1; i < all.size() && n.secondBusiest.index < 0; ++i) {
        if (cityOf(all[i].name) == cityOf(n.busiest.name)) continue;
        for (int t : trainsAt(n.db, all[i]))
            if (busiestTrains.count(t)) {
                n.secondBusiest = all[i];
                break;
            }
    }
    // Cities by the stop records of all their stations; the two largest with a plain-named
    // station are the transfer search's cities.
    std::map<std::string, int> cityStops;
    for (const auto& s : all) cityStops[cityOf(s.name)] += s.stopCount();
    std::vector<std::pair<int, std::string>> cities;
    // Counts are negated so that an ascending sort puts the largest first: 90 and 120 stops sort
    // as -120, -90. Equal counts fall back to the byte order of the names.
    for (const auto& [name, stops] : cityStops)
        if (data::findStationByName(n.db, name)) cities.emplace_back(-stops, name);
    std::sort(cities.begin(), cities.end());
    if (cities.size() >= 2) {
        n.cityA = cities[0].second;
        n.cityB = cities[1].second;
    }
}

void pickLetter(BenchNetwork& n) {
    namespace L = data::InitialLettersLayout;
    for (int letter = 0; letter < L::kLetterCount; ++letter) {
        const std::string_view rec = n.db.readRecord(Table::InitialLetters, letter);
        if (data::field(rec, L::firstInitial) == data::kNone4) continue;
        const int size = data::numberField(rec, L::lastInitial) - data::numberField(rec, L::firstInitial) + 1;
        if (size > n.letterGroupSize) {
            n.letterGroupSize = size;
            n.largestLetter = char('A' + letter);
        }
    }
}

void pickTrain(BenchNetwork& n) {
    int most = -1;
    for (int t = 0; t < n.db.recordCount(Table::Trains); ++t) {
        const std::string_view rec = n.db.readRecord(Table::Trains, t);
        const int entries = data::numberField(rec, Tr::routeLast) - data::numberField(rec, Tr::routeFirst) + 1;
        if (entries > most) {
            most = entries;
            n.longestTrain = t;
            const std::string_view numbers = data::trimRight(data::field(rec, Tr::trainNumbers));
            // Without a slash, find gives npos and the whole field is taken. K1234/K1235 yields
            // K1234, and digitsQuery then becomes 1234.
            n.longestTrainNumber = std::string(numbers.substr(0, numbers.find('/')));
        }
    }
    std::size_t digits = 0;
    while (digits < n.longestTrainNumber.size() &&
           !(n.longestTrainNumber[digits] >= '0' && n.longestTrainNumber[digits] <= '9'))
        ++digits;
    n.digitsQuery = n.longestTrainNumber.substr(digits);
}

} // namespace

std::string cityOf(std::string_view name) {
    static const std::vector<std::string> directions = {text::gb("东"), text::gb("南"), text::gb("西"), text::gb("北")};
    // A GB2312 character takes two bytes, so 北京西 (6 bytes) becomes 北京, while a name that is just 东
    // stays whole.
    if (name.size() > 2)
        for (const auto& d : directions)
            if (name.substr(name.size() - 2) == d) return std::string(name.substr(0, name.size() - 2));
    return std::string(name);
}

const BenchNetwork& loadBenchNetwork(const std::filesystem::path& dataFile) {
    auto n = std::make_unique<BenchNetwork>();
    n->dataFile = dataFile;
    n->fileBytes = readWhole(dataFile);
    if (const auto error = n->db.loadBytes(n->fileBytes)) throw std::runtime_error(error.message);
    pickStations(*n);
    pickLetter(*n);
    pickTrain(*n);
    // Stored only after the load and the picks succeeded, so an exception leaves theNetwork as it
    // was. A further call destroys the previous network, and references to it then dangle.
    theNetwork = std::move(n);
    return *theNetwork;
}

const BenchNetwork& benchNetwork() { return *theNetwork; }

} // namespace mocheng::bench
