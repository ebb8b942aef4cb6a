// Sources that cannot become a data file are refused with "file:line: reason".
#include "data/station_lookup.h"
#include "data/validate.h"
#include "tools/source_reader.h"
#include "tools/table_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace mocheng::tools {
namespace {

// Loads the fixture sources into memory, spoils one place in them, and expects the reader or the
// builder to throw a SourceError that begins with the file, the line and the reason. Every case
// starts from a new copy, so cases cannot affect each other and the files on disk stay as they
// are. Two further tests use the same copies for sources that are accepted: stations without
// trains, and stop cells left empty.
SourceFiles fixtureFiles() {
    SourceFiles files;
    // This name becomes the prefix of the messages, so the expected texts do not depend on where
    // the fixture lies.
    files.directory = "net";
    for (const auto& entry : std::filesystem::directory_iterator(MOCHENG_FIXTURE_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files.texts[entry.path().filename().string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

struct Refusal {
    const char* name;
    const char* file;
    const char* from; // replaced once; empty: `to` is appended as a line; "-": the file is removed
    const char* to;
    const char* message; // the start of the refusal
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// It makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Refusal keeps bare pointers, so these long strings need to live as long as the program; c_str()
// of a temporary would dangle.
const std::string kLongTime(100000, '9');
const std::string kLongId = std::string(3000, 'K') + ",2027-01-10";
// The value is still 590, so it is the length of the cell that this case tries.
const std::string kLongKm = "K51,潍坊,04:20,,," + std::string(5000, '0') + "590";

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheFileTheLineAndTheReason) {
    const Refusal& r = GetParam();
    SourceFiles files = fixtureFiles();
    // For a name that the fixture lacks, operator[] adds an empty text, which is how the
    // UnknownFile case brings in its file.
    std::string& text = files.texts[r.file];
    if (std::string_view(r.from) == "-") {
        // The reference text is dead after this and must not be used further down.
        files.texts.erase(r.file);
    } else if (*r.from == '\0') {
        text += std::string(r.to) + "\n";
    } else {
        // Only the first match is replaced, so from must be long enough to hit the intended row
        // first.
        const auto at = text.find(r.from);
        // Stops a case whose text is no longer in the fixture, before npos reaches replace.
        ASSERT_NE(at, std::string::npos) << r.from;
        text.replace(at, std::string_view(r.from).size(), r.to);
    }
    // Both stages stand inside the try because a refusal may come from either. An exception of
    // another type is not caught and fails the test.
    try {
        buildDataFile(readNetworkSources(files));
        ADD_FAILURE() << "not refused";
    } catch (const SourceError& e) {
        const std::string what = e.what();
        // rfind from position 0 can match only at the start, so this is a prefix test; what
        // follows the prefix is left open.
        EXPECT_EQ(what.rfind(r.message, 0), 0u) << what;
        // One short line that a terminal shows as it is.
        EXPECT_LT(what.size(), 200u) << what;
        // The bytes are taken as unsigned, since a signed char would make the UTF-8 bytes of
        // Chinese names negative and fail the comparison.
        for (unsigned char b : what) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << what;
    }
}

// Each case should break one rule only, or another message may come first. 上海虹桥站台 is six
// characters, 12 bytes in GB2312, and so over the limit of 10. An arrival at 01:20 on day 1 goes
// back behind the 01:58 of the stop before, while 04:20 on day 2 lies more than 24 hours after it.
// The names end up in test names, where GoogleTest wants letters and digits, each name once.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        Refusal{"UnknownStation", "stops.csv", "G1,济南西", "G1,济南东", "net/stops.csv:4: unknown station 济南东"},
        Refusal{"NameLongerThanTenBytes", "stations.csv", "上海虹桥,SHHQ", "上海虹桥站台,SHHQZ",
                "net/stations.csv:7: station name \"上海虹桥站台\" is longer than 10 bytes"},
        Refusal{"NoGb2312Form", "stations.csv", "潍坊,WF", "潍坊\xF0\x9F\x98\x80,WF",
                "net/stations.csv:5: station name \"潍坊\xF0\x9F\x98\x80\" has a character without a GB2312 form"},
        Refusal{"TimeNotHhmm", "stops.csv", "10:21", "10:71", "net/stops.csv:4: arrive \"10:71\" is not a time HH:MM"},
        Refusal{"UnknownTrain", "day_rules.csv", "K51,2027-01-10", "K52,2027-01-10",
                "net/day_rules.csv:4: unknown train K52"},
        Refusal{"UnknownColumn", "trains.csv", "validTo", "validUntil",
                "net/trains.csv:1: unknown column \"validUntil\""},
        Refusal{"NoSuchDate", "trains.csv", "2027-06-30", "2027-02-30",
                "net/trains.csv:3: validTo \"2027-02-30\" is not a date"},
        Refusal{"NumberNotOfTheTrain", "stops.csv", "K54", "K55",
                "net/stops.csv:9: number K55 is not one of the train's numbers K51/K54"},
        Refusal{"FareKeyWithoutFares", "fare_rules.csv", "O,7,96,2", "O,7,96,3",
                "net/fare_rules.csv:2: fare key 3 has no keyed fares"},
        Refusal{"ExemptCode", "fee_exempt.csv", "145,潍坊", "144,潍坊",
                "net/fee_exempt.csv:2: code 144 must be 145 to 150"},
        Refusal{"RuleStationOffTheRoute", "day_rules.csv", "R,,,天津南", "R,,,鄌郚",
                "net/day_rules.csv:5: train K51 does not call at 鄌郚"},
        Refusal{"InitialsWithADigit", "stations.csv", "BJN", "BJ1", "net/stations.csv:2: initials \"BJ1\""},
        Refusal{"MissingFile", "stops.csv", "-", "", "net/stops.csv: the file is missing"},
        Refusal{"UnknownFile", "trains2.csv", "", "id", "net/trains2.csv: not a source file"},
        Refusal{"FirstStopArrives", "stops.csv", "G1,北京南,,", "G1,北京南,08:50,",
                "net/stops.csv:3: the first stop must have no arrival time"},
        Refusal{"StationTwice", "stations.csv", "", "北京南,BJN,北京",
                "net/stations.csv:8: station 北京南 is listed twice"},
        Refusal{"LowerCaseNumber", "trains.csv", "G1,G1,G", "G1,g1,G",
                "net/trains.csv:2: train number \"g1\" must be written in upper case"},
        Refusal{"UnterminatedQuote", "stations.csv", "", "\"徐州东,XZD",
                "net/stations.csv:8: unterminated quoted cell"},
        Refusal{"KmGoesBack", "stops.csv", "K51,潍坊,04:20,,,590", "K51,潍坊,04:20,,,390",
                "net/stops.csv:10: km is less than at the stop before"},
        Refusal{"LetterNumberTooLong", "trains.csv", "G1,G1,G", "G1,G12345,G",
                "net/trains.csv:2: train number \"G12345\" has more than four digits after its letter"},
        // What the data file's check refuses is refused here with its place.
        Refusal{"TariffKmGoesBack", "stops.csv", "590,,406 184", "590,,046 184",
                "net/stops.csv:10: tariffKm of category 0 is less than at the stop before"},
        Refusal{"TimeGoesBack", "stops.csv", "K51,潍坊,04:20,,,590", "K51,潍坊,01:20,,1,590",
                "net/stops.csv:10: arrive is before the time before it"},
        Refusal{"ADayOrMoreOnTheWay", "stops.csv", "K51,潍坊,04:20,,,590", "K51,潍坊,04:20,,2,590",
                "net/stops.csv:10: arrive is a day or more after the time before it"},
        // Cells are echoed escaped, and only their start.
        Refusal{"ControlsInACell", "stations.csv", "BJN", "\x1b]2;x\x07",
                "net/stations.csv:2: initials \"\\x1b]2;x\\x07\" must be letters A to Z"},
        Refusal{"ControlsInAName", "stations.csv", "上海虹桥,SHHQ", "上\x1b[2J,SHHQ",
                "net/stations.csv:7: station name \"上\\x1b[2J\" holds a control character"},
        Refusal{"ControlsInAColumnName", "trains.csv", "validTo", "valid\x1b[31mTo",
                "net/trains.csv:1: unknown column \"valid\\x1b[31mTo\""},
        Refusal{"AVeryLongCell", "stops.csv", "10:21", kLongTime.c_str(),
                "net/stops.csv:4: arrive \"9999999999999999999999999999999999999999\"... is not a time HH:MM"},
        Refusal{"ALongTrainId", "day_rules.csv", "K51,2027-01-10", kLongId.c_str(),
                "net/day_rules.csv:4: unknown train KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK..."},
        Refusal{"ALongNumber", "stops.csv", "K51,潍坊,04:20,,,590", kLongKm.c_str(),
                "net/stops.csv:10: km \"0000000000000000000000000000000000000000\"..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Real station lists hold stations that no train calls at: built, with a warning, and an
// empty stop range that the readers take as no stops.
TEST(StationsWithoutTrains, AreBuiltWithAWarningAndAnEmptyStopRange) {
    SourceFiles files = fixtureFiles();
    // 阿城 sorts before every station of the fixture, 徐州东 among them: the empty range
    // at the very start and one in the middle.
    files.texts["stations.csv"] += "徐州东,XZD,江苏\n阿城,AC,\n";
    std::vector<std::string> warnings;
    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(buildDataFile(readNetworkSources(files), &warnings)));
    // The warnings come in the sorted order of the stations, not in file order: 阿城 stands on the
    // later line but is reported first.
    EXPECT_EQ(warnings, (std::vector<std::string>{"net/stations.csv:9: no train calls at station 阿城",
                                                  "net/stations.csv:8: no train calls at station 徐州东"}));
    // The names are written as GB2312 bytes, the encoding in which the lookup takes them.
    for (const char* name : {"\xD0\xEC\xD6\xDD\xB6\xAB", "\xB0\xA2\xB3\xC7"}) {
        const auto hit = data::findStationByName(db, name);
        ASSERT_TRUE(hit) << name;
        // With the first index above the last, a loop over the range runs zero times, and no
        // special mark is needed.
        EXPECT_GT(hit->firstStop, hit->lastStop) << name;
        // This matters for the station sorted first: a range from 0 to -1 would be empty too, but
        // the last index must not be negative.
        EXPECT_GE(hit->lastStop, 0) << name;
    }
    // The checker must take these empty ranges as valid, or a file with such stations could be
    // built but not pass its check.
    EXPECT_TRUE(data::validateTables(db).empty());
}

TEST(SourceDefaults, DayAndNumberFollowTheStopsBefore) {
    const NetworkSource net = readNetworkSources(fixtureFiles());
    // The second train, K51/K54, passes midnight and changes its number on the way.
    const TrainSource& k51 = net.trains[1];
    std::vector<int> days;
    std::vector<std::string> numbers;
    for (const auto& s : k51.stops) {
        days.push_back(s.day);
        numbers.push_back(s.number);
    }
    // The last stop leaves its day cell empty and takes over day 1 from the stop before it instead
    // of falling back to 0.
    EXPECT_EQ(days, (std::vector<int>{0, 0, 1, 1}));
    // The number works the same way: K54 is given at the third stop and holds for the fourth,
    // while stops before the change bear K51.
    EXPECT_EQ(numbers, (std::vector<std::string>{"K51", "K51", "K54", "K54"}));
    EXPECT_EQ(net.trains[0].pattern, 1); // daily by default
    EXPECT_EQ(net.trains[1].dayRules[4].pattern, 65);
}

} // namespace
} // namespace mocheng::tools
