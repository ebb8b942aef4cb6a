// The synthetic network: the same seed gives the same sources, its data file builds and
// passes the check, and the national shape is what the benchmarks are meant to meet.

#include "data/seal.h"
#include "data/station_lookup.h"
#include "data/validate.h"
#include "text/gb2312.h"
#include "tools/generate.h"
#include "tools/source_writer.h"
#include "tools/table_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace mocheng::tools {
namespace {

std::uint64_t fingerprint(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

TEST(Generate, TheSameSeedGivesTheSameSourcesAndAnotherSeedOthers) {
    const SourceFiles first = writeNetworkSources(generateNetwork(7, NetworkShape::small()));
    const SourceFiles again = writeNetworkSources(generateNetwork(7, NetworkShape::small()));
    EXPECT_EQ(first.texts, again.texts);
    const SourceFiles other = writeNetworkSources(generateNetwork(8, NetworkShape::small()));
    EXPECT_NE(first.texts.at("stops.csv"), other.texts.at("stops.csv"));
}

// The generator draws through its own distributions and whole numbers so that a seed gives
// the same file on every platform and library version. A change of this number means the
// generated network changed: deliberate changes update it, and the benchmark figures of
// docs/performance.md no longer compare with earlier ones.
TEST(Generate, TheDataFileOfASeedStaysTheSameAcrossPlatforms) {
    // The tables; the seal after them follows from them.
    EXPECT_EQ(fingerprint(data::withoutSeal(buildDataFile(generateNetwork(7, NetworkShape::small())))),
              10805602492641581444ULL);
}

TEST(Generate, ItsDataFileBuildsAndPassesTheCheck) {
    for (const std::uint64_t seed : {1ULL, 2ULL, 3ULL}) {
        const std::string image = buildDataFile(generateNetwork(seed, NetworkShape::small()));
        data::TimetableDb db;
        ASSERT_FALSE(db.loadBytes(image)) << "seed " << seed;
        for (const auto& p : data::validateTables(db, 5)) ADD_FAILURE() << "seed " << seed << ": " << data::describe(p);
    }
}

// What the benchmarks rely on: a network of national size, with busy stations, long
// trains, city groups and the irregular trains whose rules the searches must apply.
TEST(Generate, TheNationalNetworkHasTheShapeOfTodays) {
    const NetworkSource net = generateNetwork(1);
    EXPECT_GE(net.stations.size(), 3300u);
    EXPECT_GE(net.trains.size(), 11000u);

    std::size_t stops = 0, long60 = 0, fast = 0, irregular = 0, temporary = 0;
    std::map<std::string, int> calls;
    for (const TrainSource& t : net.trains) {
        stops += t.stops.size();
        long60 += t.stops.size() >= 60;
        fast += t.numbers[0] == 'G' || t.numbers[0] == 'D' || t.numbers[0] == 'C';
        irregular += t.cycle != 1 || !t.dayRules.empty();
        temporary += t.numbers[0] == 'L';
        for (const StopSource& s : t.stops) ++calls[s.station];
    }
    const double average = double(stops) / double(net.trains.size());
    EXPECT_GE(average, 18.0);
    EXPECT_LE(average, 22.0);
    EXPECT_GT(long60, 50u);
    EXPECT_NEAR(double(fast) / double(net.trains.size()), 2.0 / 3.0, 0.05);
    EXPECT_GT(irregular, net.trains.size() / 50);
    EXPECT_GT(temporary, 0u);
    int busiest = 0;
    for (const auto& [name, n] : calls) busiest = std::max(busiest, n);
    EXPECT_GE(busiest, 800);

    // City groups: a plain name with its directional stations beside it.
    std::set<std::string> names;
    for (const StationSource& s : net.stations) names.insert(s.name);
    int groups = 0;
    for (const StationSource& s : net.stations)
        if (names.count(s.name + text::gb("南")) && names.count(s.name + text::gb("西"))) ++groups;
    EXPECT_GE(groups, 10);
    EXPECT_FALSE(net.stationFares.empty());
    EXPECT_FALSE(net.keyedFares.empty());
    EXPECT_FALSE(net.adjustments.empty());
    EXPECT_FALSE(net.bands.empty());
    EXPECT_TRUE(std::any_of(net.trains.begin(), net.trains.end(), [](const TrainSource& t) { return t.perCategory; }));
}

} // namespace
} // namespace mocheng::tools
