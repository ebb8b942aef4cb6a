// Data files from other builders use what the format allows: negative table lengths, lengths
// that are not a whole number of records, NUL bytes in records, stations without stops.
// mocheng-cli opens each and answers as from the plain file.
#include "cli_fixture.h"
#include "data/record_layout.h"
#include "data/seal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using mocheng::data::Table;
using nlohmann::json;

// K1 甲城 -> 中城 -> 乙城; 丙城 is a station that no train calls at.
const mocheng::cli::testing::SourceFile kSources[] = {
    {"network.csv", "key,value\ndataVersion,2026-06-01\n"},
    {"stations.csv", "name,initials,province\n甲城,JC,\n中城,ZC,\n乙城,YC,\n丙城,BC,\n"},
    {"trains.csv", "id,numbers,class,seats,aircon,tariff,percent1,percent2,cycle,pattern,validFrom,validTo\n"
                   "K1,K1,2,1011,1,1,,,,,2026-01-01,2027-12-31\n"},
    {"stops.csv", "train,station,arrive,depart,day,km,number,tariffKm\n"
                  "K1,甲城,,08:00,,0,,\nK1,中城,09:00,09:05,,100,,\nK1,乙城,10:00,,,160,,\n"},
};

std::int32_t lengthOf(const std::string& image, Table t) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(image[4 * static_cast<int>(t) + i]);
    return static_cast<std::int32_t>(v);
}

void setLength(std::string& image, Table t, std::int32_t length) {
    const auto u = static_cast<std::uint32_t>(length);
    for (int b = 0; b < 4; ++b) image[4 * static_cast<int>(t) + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
}

// Where the records of `table` begin: after the header and the whole records before it.
std::size_t tableOffset(const std::string& image, Table table) {
    std::size_t at = mocheng::data::kHeaderSize;
    for (int t = 0; t < static_cast<int>(table); ++t) {
        const std::int32_t length = lengthOf(image, static_cast<Table>(t));
        if (length > 0)
            at += static_cast<std::size_t>(length / mocheng::data::kRecordSize[t]) * mocheng::data::kRecordSize[t];
    }
    return at;
}

struct Feature {
    const char* name;
    void (*apply)(std::string& image);
};

void PrintTo(const Feature& f, std::ostream* os) { *os << f.name; }

const Feature kFeatures[] = {
    {"AsBuilt", [](std::string&) {}},
    // An empty table written with a negative length: the next one begins at the same place.
    {"NegativeLength",
     [](std::string& image) {
         ASSERT_EQ(lengthOf(image, Table::FareAdjustments), 0);
         setLength(image, Table::FareAdjustments, -36);
     }},
    // A length 45 bytes past the whole records: the count is rounded down and the next
    // table begins right after the last whole record.
    {"LengthNotAWholeNumberOfRecords",
     [](std::string& image) { setLength(image, Table::Stations, lengthOf(image, Table::Stations) + 45); }},
    // A NUL in the last byte of every station's last field (keyedFaresLast after a
    // keyedFaresFirst of none), which no operation reads: the text ends there.
    {"NulInUnreadBytes",
     [](std::string& image) {
         const std::size_t at = tableOffset(image, Table::Stations);
         for (int s = 0; s < lengthOf(image, Table::Stations) / 46; ++s) {
             ASSERT_EQ(image.substr(at + 46 * s + 34, 12), "999999999999");
             image[at + 46 * s + 45] = '\0';
         }
     }},
};

class CliFormatFeatures : public mocheng::cli::testing::CliFixture<::testing::TestWithParam<Feature>> {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        buildNetwork(kSources);
        EXPECT_NE(err.str().find("stations.csv:5: no train calls at station 丙城"), std::string::npos) << err.str();
        std::ifstream in(dir / "kelu.dll", std::ios::binary);
        std::string image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        // Another builder's file has no seal; ours keeps it.
        if (std::string_view(GetParam().name) != "AsBuilt") image = std::string(mocheng::data::withoutSeal(image));
        GetParam().apply(image);
        std::ofstream(dir / "kelu.dll", std::ios::binary | std::ios::trunc) << image;
    }
    json runJson(std::vector<std::string> words, int expectedStatus = 0) {
        words.insert(words.end(), {"--format", "json"});
        const int status = run(words);
        EXPECT_EQ(status, expectedStatus) << err.str();
        if (status != expectedStatus || out.str().empty()) return json::object();
        return json::parse(out.str());
    }
};

TEST_P(CliFormatFeatures, OpensAndAnswersAsThePlainFile) {
    const json rows = runJson({"query", "甲城", "乙城"});
    ASSERT_EQ(rows.value("count", -1), 1) << rows.dump();
    EXPECT_EQ(rows["rows"][0]["trainNumber"], " K1");
    EXPECT_EQ(rows["rows"][0]["distance"], "160");
    EXPECT_TRUE(rows["messages"].empty());

    const json info = runJson({"info"});
    EXPECT_EQ(info["counts"]["Stations"], 4);
    EXPECT_EQ(info["counts"]["Stops"], 3);
}

// A station without stops is found and suggested; a query to or from it lists nothing and
// says nothing.
TEST_P(CliFormatFeatures, AStationWithoutStopsIsSuggestedAndListsNothing) {
    const json suggestions = runJson({"suggest", "b"});
    EXPECT_EQ(suggestions["suggestions"], json::array({"丙城"}));
    for (const auto& [from, to] : {std::pair{"丙城", "乙城"}, std::pair{"甲城", "丙城"}, std::pair{"丙城", ""}}) {
        const json j = runJson({"query", from, to});
        EXPECT_EQ(j.value("count", -1), 0) << from << " " << to;
        EXPECT_TRUE(j["messages"].empty()) << j.dump();
    }
    const json timetable = runJson({"station", "丙城"});
    EXPECT_EQ(timetable.value("count", -1), 0);
    EXPECT_TRUE(timetable["messages"].empty()) << timetable.dump();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CliFormatFeatures, ::testing::ValuesIn(kFeatures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
