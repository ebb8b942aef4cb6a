// The derived tables of the builder, read back through the data layer the programs use.
#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"
#include "text/gb2312.h"
#include "tools/source_reader.h"
#include "tools/table_builder.h"

#include <gtest/gtest.h>

#include <map>

namespace mocheng::tools {
namespace {

using data::field;
using data::Table;
using text::gb;

// Builds one data file from the fixture sources, loads it, and compares the derived tables with
// the sources they came from. The sources and the loaded tables are shared by the fixture's tests,
// which only read them, so their order does not matter. Checks follow the indexes as a reader
// would: from a station, letter, digit or train record to a range, and from there to the records
// in it. Ranges include both ends, and all nines mean that there is none. The sort order of train
// numbers is tested apart, on a small network made in code.
class FixtureTables : public ::testing::Test {
protected:
    // The sources are kept beside the tables because the tests compare the two. Both pointers are
    // set before the assertion can leave the function, so the teardown frees them even when
    // loading fails.
    static void SetUpTestSuite() {
        net = new NetworkSource(readNetworkDirectory(MOCHENG_FIXTURE_DIR));
        db = new data::TimetableDb;
        ASSERT_FALSE(db->loadBytes(buildDataFile(*net)));
    }
    static void TearDownTestSuite() {
        delete db;
        delete net;
    }
    // The lookup result is used unchecked, so the name must be a station of the fixture.
    static int station(const char* utf8) { return data::findStationByName(*db, gb(utf8))->stationIndex; }
    static std::string_view rec(Table t, int i) { return db->readRecord(t, i); }

    static NetworkSource* net;
    static data::TimetableDb* db;
};
NetworkSource* FixtureTables::net = nullptr;
data::TimetableDb* FixtureTables::db = nullptr;

TEST_F(FixtureTables, EveryStationIsFoundAndOwnsExactlyItsStops) {
    // Counted from the sources, independently of the stop ranges that the builder derives.
    std::map<std::string, int> calls;
    for (const auto& t : net->trains)
        for (const auto& s : t.stops) ++calls[s.station];
    for (const auto& s : net->stations) {
        const auto hit = data::findStationByName(*db, s.name);
        ASSERT_TRUE(hit) << text::toUtf8(s.name);
        // The count and the loop below work together: a range of the right length that holds only
        // this station's stops cannot have left one out.
        EXPECT_EQ(hit->lastStop - hit->firstStop + 1, calls[s.name]) << text::toUtf8(s.name);
        for (int i = hit->firstStop; i <= hit->lastStop; ++i)
            EXPECT_EQ(data::numberField(rec(Table::Stops, i), data::StopsLayout::stationIndex), hit->stationIndex);
    }
}

TEST_F(FixtureTables, InitialsAreGroupedByFirstLetterInAlphabeticalOrder) {
    ASSERT_EQ(db->recordCount(Table::InitialLetters), 27);
    // Two four-digit fields of nines: the empty group has neither a first nor a last entry.
    EXPECT_EQ(rec(Table::InitialLetters, 0), "99999999");  // no station begins with A
    EXPECT_EQ(rec(Table::InitialLetters, 26), "99999999"); // '['
    // Groups are indexed by distance from A, so T is record 19. The character after Z in ASCII is
    // '[', which accounts for record 26.
    const auto group = rec(Table::InitialLetters, 'T' - 'A');
    const int first = data::numberField(group, data::InitialLettersLayout::firstInitial);
    const int last = data::numberField(group, data::InitialLettersLayout::lastInitial);
    // A difference of 1 means two entries, as the last index belongs to the range.
    ASSERT_EQ(last - first, 1);
    // Initials are padded with blanks to five characters, with the station index after them.
    EXPECT_EQ(rec(Table::StationInitials, first).substr(0, 5), "TJN  ");
    EXPECT_EQ(
        data::stationNameOf(*db, field(rec(Table::StationInitials, first), data::StationInitialsLayout::stationIndex)),
        gb("天津南"));
    EXPECT_EQ(
        data::stationNameOf(*db, field(rec(Table::StationInitials, last), data::StationInitialsLayout::stationIndex)),
        gb("鄌郚"));
}

TEST_F(FixtureTables, ATrainChangingNumberIsListedUnderEachNumber) {
    // The range record is chosen by the first digit of the number, so K51 and K54 both fall under
    // record 5.
    const auto k5 = rec(Table::TrainNumberRanges, 5);
    const int first = data::numberField(k5, data::TrainNumberRangesLayout::digitsFirst);
    const int last = data::numberField(k5, data::TrainNumberRangesLayout::digitsLast);
    ASSERT_EQ(last - first, 1);
    // Five characters of number, padded on the right, then five digits of train index. Both
    // entries lead to train 1.
    EXPECT_EQ(rec(Table::TrainNumbersByDigits, first), "K51  00001");
    EXPECT_EQ(rec(Table::TrainNumbersByDigits, last), "K54  00001");
    // No number made of digits alone begins with 5, so that half of the record is empty while the
    // lettered half is filled.
    EXPECT_EQ(field(k5, data::TrainNumberRangesLayout::numbersFirst), "99999");
    EXPECT_EQ(rec(Table::TrainNumbers, 0), "7051 00002");

    // The number borne at a stop is right-aligned; the stop after midnight is on day 1.
    data::StopInfo s;
    const auto jinan = data::findStationByName(*db, gb("济南西"));
    // The loop skips the stops of other trains, so without this flag the test would pass even if
    // the train were missing from the station's range.
    bool seen = false;
    for (int i = jinan->firstStop; i <= jinan->lastStop; ++i) {
        data::parseStop(*db, rec(Table::Stops, i), s);
        if (s.trainIndex != "00001") continue;
        seen = true;
        EXPECT_EQ(field(rec(Table::Stops, i), data::StopsLayout::stopTrainNumber), "  K54");
        EXPECT_EQ(s.stopSeq, "03");
        EXPECT_EQ(s.dayOffset, "1");
        EXPECT_EQ(s.arriveTime, "0158");
        // Kilometres are kept per tariff category. The next stop, 潍坊, has 406 and 184 in the
        // sources, which add up to its 590 km, so category 0 stays at 406 from here on.
        EXPECT_EQ(s.tariffKm[0], 406);
    }
    EXPECT_TRUE(seen);
}

TEST_F(FixtureTables, RoutesRunInStopOrderFromOriginToTerminal) {
    // Trains keep their source order, so the same index serves the table and net->trains.
    for (int ti = 0; ti < db->recordCount(Table::Trains); ++ti) {
        data::TrainInfo t;
        data::parseTrain(*db, rec(Table::Trains, ti), t);
        const auto& source = net->trains[ti];
        // A route is a range in TrainRoutes, whose records point into Stops. The indirection is
        // needed because Stops is grouped by station, not by train.
        const int first = data::toNumber(t.routeFirst()), last = data::toNumber(t.routeLast());
        ASSERT_EQ(last - first + 1, static_cast<int>(source.stops.size()));
        for (int r = first; r <= last; ++r) {
            const int stop = data::numberField(rec(Table::TrainRoutes, r), data::TrainRoutesLayout::stopIndex);
            data::StopInfo s;
            data::parseStop(*db, rec(Table::Stops, stop), s);
            EXPECT_EQ(data::toNumber(s.trainIndex), ti);
            // r - first is the position within the train, which ties the route order to the order
            // of the source rows.
            EXPECT_EQ(data::stationNameOf(*db, s.stationIndex), source.stops[r - first].station);
            if (r == first) {
                // The origin and terminal kept with the train must be the very same Stops records
                // that its route begins and ends with.
                EXPECT_EQ(data::toNumber(t.originStop()), stop);
            }
            if (r == last) {
                EXPECT_EQ(data::toNumber(t.terminalStop()), stop);
            }
        }
        EXPECT_EQ(data::stationNameOf(*db, t.originStation()), source.stops.front().station);
        EXPECT_EQ(data::stationNameOf(*db, t.terminalStation()), source.stops.back().station);
    }
}

TEST_F(FixtureTables, PerCategoryTariffsGoToTrainExtras) {
    data::TrainInfo t;
    data::parseTrain(*db, rec(Table::Trains, 1), t);
    // The dash in the train's own record marks that its codes stand in TrainExtras. Readers go
    // through tariffCode(category), which finds them in either place.
    EXPECT_EQ(field(rec(Table::Trains, 1), data::TrainsLayout::tariffCode), "-");
    EXPECT_EQ(t.tariffCode(0), "1");
    EXPECT_EQ(t.tariffCode(1), "4");
    // A category that the train does not use is blank.
    EXPECT_EQ(t.tariffCode(2), " ");
    EXPECT_EQ(t.adjustPercent1(1), "10");
    EXPECT_EQ(t.lineCode(1), "301");
    // Only this train needs an extra record; the others must not add any.
    EXPECT_EQ(db->recordCount(Table::TrainExtras), 1);
    // The plain trains keep their own code and percentages.
    data::parseTrain(*db, rec(Table::Trains, 2), t);
    EXPECT_EQ(t.tariffCode(0), "1");
    EXPECT_EQ(t.adjustPercent1(0), "50");
    EXPECT_EQ(t.adjustPercent2(0), "  ");
}

TEST_F(FixtureTables, RulesStayInSourceOrderWithinTheirTrain) {
    data::TrainInfo t;
    data::parseTrain(*db, rec(Table::Trains, 1), t);
    // A difference of 4 makes five rules, read below at first, first + 2 and first + 4.
    ASSERT_EQ(data::toNumber(t.dayRuleLast()) - data::toNumber(t.dayRuleFirst()), 4);
    const int first = data::toNumber(t.dayRuleFirst());
    namespace R = data::RunningDayRulesLayout;
    EXPECT_EQ(field(rec(Table::RunningDayRules, first), R::kind), "1");
    const auto p = rec(Table::RunningDayRules, first + 2);
    EXPECT_EQ(field(p, R::kind), "P");
    EXPECT_EQ(data::stationNameOf(*db, field(p, R::stationIndex)), gb("济南西"));
    EXPECT_EQ(field(p, R::ruleArrive), "0205");
    EXPECT_EQ(field(p, R::ruleDepart), "0215");
    // The pattern is written as ten digits with leading zeros; the source value is 65.
    EXPECT_EQ(field(rec(Table::RunningDayRules, first + 4), R::ruleDayPattern), "0000000065");
    // Trains without rules carry the sentinel.
    data::parseTrain(*db, rec(Table::Trains, 0), t);
    EXPECT_EQ(t.dayRuleFirst(), "99999");
    // Zero is a real index, the first record of the table, which is why a missing range needs
    // nines and cannot be written as zeros.
    EXPECT_EQ(t.fareRuleFirst(), "00000");
    EXPECT_EQ(field(rec(Table::TrainFareRules, 0), data::TrainFareRulesLayout::fareKey), "00002");
}

TEST_F(FixtureTables, FareTablesHangFromTheirDepartureStations) {
    namespace S = data::StationsLayout;
    const auto beijing = rec(Table::Stations, station("北京南"));
    // Each station has separate ranges for its two fare tables: this one has three keyed fares, 0
    // to 2, and no station fares.
    EXPECT_EQ(field(beijing, S::stationFaresFirst), "999999");
    EXPECT_EQ(field(beijing, S::keyedFaresFirst), "000000");
    EXPECT_EQ(field(beijing, S::keyedFaresLast), "000002");
    const auto keyed = rec(Table::KeyedFares, 2); // third in the source: to Jinan West
    EXPECT_EQ(data::stationNameOf(*db, field(keyed, data::KeyedFaresLayout::arrivalStation)), gb("济南西"));
    EXPECT_EQ(field(keyed, data::KeyedFaresLayout::fare(data::TableFare::SecondClass)), "01845");
    const auto jinan = rec(Table::Stations, station("济南西"));
    EXPECT_EQ(field(jinan, S::stationFaresFirst), "000000");
    EXPECT_EQ(field(rec(Table::StationFares, 0), data::StationFaresLayout::trainIndex), "00000");
    EXPECT_EQ(rec(Table::FareBandIndex, 0), "30100000001");
    EXPECT_EQ(field(rec(Table::FareAdjustments, 1), data::FareAdjustmentsLayout::percentHardSleeper), "050");
    // The exemption belongs to the pair of code and station: 鄌郚 is exempt under 150 but not under
    // 145.
    EXPECT_TRUE(data::isBerthFeeExempt(*db, "145", gb("潍坊")));
    EXPECT_TRUE(data::isBerthFeeExempt(*db, "150", gb("鄌郚")));
    EXPECT_FALSE(data::isBerthFeeExempt(*db, "145", gb("鄌郚")));
}

// A network made in code: one station pair and trains numbered as given.
NetworkSource numbered(const std::vector<std::string>& numbers) {
    NetworkSource net;
    net.dataVersion = 20261218;
    net.stations = {{gb("甲"), "J", "", {}}, {gb("乙"), "Y", "", {}}};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        TrainSource t;
        // The id comes from the position, so it stays unique when the same number is given twice.
        t.id = "t" + std::to_string(i);
        t.numbers = numbers[i];
        t.seats = "1011";
        t.categories[0].tariff = "1";
        t.validFrom = "20260101";
        t.validTo = "20271231";
        // Without a slash, find returns npos and substr takes the whole number; for Z13/K14 this
        // gives Z13.
        const std::string first = numbers[i].substr(0, numbers[i].find('/'));
        // The first stop has no arrival and the last no departure, as the source rules require;
        // the fare-free hour between them keeps the times in order.
        t.stops = {{gb("甲"), "", "0800", 0, 0, first, std::nullopt, {}},
                   {gb("乙"), "0900", "", 0, 50, first, std::nullopt, {}}};
        net.trains.push_back(t);
    }
    return net;
}

TEST(TrainNumberIndexes, SortAsTheNumberQuerySearchesThem) {
    data::TimetableDb db;
    // Holds a repeated number, one letterless pair, a double number and equal digits under
    // different letters, so each tie in the order is met.
    ASSERT_FALSE(db.loadBytes(buildDataFile(numbered({"K1461", "1461", "T13", "K13", "K1461", "Z13/K14", "13021"}))));
    std::vector<std::string> digits;
    for (int i = 0; i < db.recordCount(Table::TrainNumbersByDigits); ++i)
        digits.emplace_back(db.readRecord(Table::TrainNumbersByDigits, i));
    // By digit part, then letter; equal numbers in train order (K1461B is the second).
    EXPECT_EQ(digits, (std::vector<std::string>{"K13  00003", "T13  00002", "Z13  00005", "K14  00005", "K146100000",
                                                "K146100004"}));
    // The order is that of text, not of value: 13021 comes before 1461 because 3 sorts before 4.
    EXPECT_EQ(db.readRecord(Table::TrainNumbers, 0), "1302100006");
    EXPECT_EQ(db.readRecord(Table::TrainNumbers, 1), "1461 00001");
    // Two index pairs for the numbers beginning with 1: records 0 to 1 of TrainNumbers, then 0 to
    // 5 of TrainNumbersByDigits.
    EXPECT_EQ(db.readRecord(Table::TrainNumberRanges, 1), "00000000010000000005");
    EXPECT_EQ(db.readRecord(Table::TrainNumberRanges, 2), "99999999999999999999");
}

} // namespace
} // namespace mocheng::tools
