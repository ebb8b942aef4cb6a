#include "data/seal.h"
#include "data/validate.h"
#include "tools/source_reader.h"
#include "tools/source_writer.h"
#include "tools/table_builder.h"
#include "tools/table_dumper.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mocheng::tools {
namespace {

class RoundTrip : public ::testing::TestWithParam<const char*> {};

// build -> dump -> build gives the same bytes, and the dumped sources are a fixed point.
TEST_P(RoundTrip, BuildOfADumpReproducesTheFileByteForByte) {
    const std::string first = buildDataFile(readNetworkDirectory(GetParam()));
    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(first));
    const auto problems = data::validateTables(db, 5);
    for (const auto& p : problems) ADD_FAILURE() << data::describe(p);

    const SourceFiles dumped = writeNetworkSources(dumpNetwork(db));
    const std::string second = buildDataFile(readNetworkSources(dumped));
    ASSERT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first) << "the rebuilt file differs";

    data::TimetableDb again;
    ASSERT_FALSE(again.loadBytes(second));
    EXPECT_EQ(writeNetworkSources(dumpNetwork(again)).texts, dumped.texts);
}

INSTANTIATE_TEST_SUITE_P(Networks, RoundTrip, ::testing::Values(MOCHENG_SAMPLE_DIR, MOCHENG_FIXTURE_DIR),
                         [](const auto& info) { return info.index == 0 ? "Sample" : "Fixture"; });

// Where record `index` of `table` starts in an image the builder made.
std::size_t recordOffset(const std::string& image, data::Table table, int index) {
    std::size_t offset = data::kHeaderSize;
    for (int t = 0; t < static_cast<int>(table); ++t) {
        std::uint32_t length = 0;
        for (int b = 3; b >= 0; --b) length = length << 8 | static_cast<unsigned char>(image[4 * t + b]);
        offset += length;
    }
    return offset + static_cast<std::size_t>(index) * data::recordSize(table);
}

// A damaged file dumps to sources the builder refuses with a reason; nothing crashes.
TEST(DamagedDump, IsRefusedByTheBuilder) {
    struct Damage {
        data::Table table;
        int record;
        std::size_t offset;
        const char* bytes;
    };
    const Damage damages[] = {
        {data::Table::Stops, 0, 0, "9998"},                 // stop at no station
        {data::Table::StationInitials, 0, 0, "12345"},      // initials no letters
        {data::Table::Trains, 1, 19, "Q"},                  // unknown class code
        {data::Table::Trains, 0, 43, "999998"},             // route runs past its table
        {data::Table::RunningDayRules, 2, 33, "99xx"},      // P rule time
        {data::Table::TrainFareRules, 0, 29, "77777"},      // rule key without fares
        {data::Table::TrainNumbersByDigits, 0, 5, "00009"}, // ignored: numbers are derived
    };
    const std::string clean = buildDataFile(readNetworkDirectory(MOCHENG_FIXTURE_DIR));
    int refused = 0;
    for (const auto& d : damages) {
        std::string image(data::withoutSeal(clean));
        image.replace(recordOffset(image, d.table, d.record) + d.offset, std::string_view(d.bytes).size(), d.bytes);
        data::TimetableDb db;
        ASSERT_FALSE(db.loadBytes(image));
        try {
            const std::string rebuilt = buildDataFile(readNetworkSources(writeNetworkSources(dumpNetwork(db))));
            EXPECT_TRUE(rebuilt == clean) << data::kTableName[static_cast<int>(d.table)];
        } catch (const SourceError& e) {
            ++refused;
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
    EXPECT_EQ(refused, 6);
}

} // namespace
} // namespace mocheng::tools
