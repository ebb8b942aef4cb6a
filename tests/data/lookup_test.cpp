/*
 * Checks how raw table records become stations, trains and stops, using an image put together byte
 * by byte and loaded from memory. Most tests read a record by its index, hand the text to a parser
 * and compare the filled struct with literal values or with a second way of reading the same
 * bytes. The tests of damaged, cut and empty data build an image of their own, because the bytes
 * must be changed before loading. Several parse twice into one struct on purpose, so that values
 * left over from the first parse would show.
 */
#include "data/record.h"
#include "data/records.h"
#include "data/station_lookup.h"
#include "hand_image.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

namespace mocheng::data {
namespace {

using text::gb;

// GoogleTest builds a new fixture for each test, so a test may reload or replace the contents of
// `db` without touching the others.
class SmallNetwork : public ::testing::Test {
protected:
    // The load result converts to true on an error, hence ASSERT_FALSE for a good load.
    void SetUp() override { ASSERT_FALSE(db.loadBytes(testing::smallNetwork().bytes())); }
    TimetableDb db;
};

// A GB2312 Chinese character takes two bytes, so the key holds five. 乌鲁木齐南站 is 12 bytes; its first
// ten spell 乌鲁木齐南, station 3. 乌鲁木齐西站 is cut to 乌鲁木齐西, which no station bears. 北京 is compared with
// its padding, so it does not match the longer 北京西.
TEST_F(SmallNetwork, StationNamesAreFoundByTheirPaddedTenByteKey) {
    struct Case {
        const char* typed;
        int station; // -1: not found
    };
    const Case cases[] = {
        {"乌鲁木齐南", 3},                // five characters fill the field, no padding
        {"乌鲁木齐南站", 3},              // six are cut to the first five
        {"乌鲁木齐", 2},                  // a prefix of a longer name is its own station
        {"乌鲁木齐西站", -1}, {"abc", 0}, // ASCII letters compare without case
        {"北京西", 1},        {"北京", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        const auto hit = findStationByName(db, gb(c.typed));
        // A miss must leave the loop body here, since the checks below dereference the hit.
        if (c.station < 0) {
            EXPECT_FALSE(hit) << c.typed;
            continue;
        }
        ASSERT_TRUE(hit) << c.typed;
        EXPECT_EQ(hit->stationIndex, c.station) << c.typed;
    }
    // The hit also carries the station's range of indices in the Stops table.
    const auto beijing = findStationByName(db, gb("北京西"));
    EXPECT_EQ(beijing->firstStop, 1);
    EXPECT_EQ(beijing->lastStop, 2);
}

TEST_F(SmallNetwork, APlainTrainAfterOneWithExtrasHasEmptyCategorySlots) {
    // One TrainInfo serves both parses, the train with extras first: whatever the second parse
    // failed to clear would still hold train 0's values.
    TrainInfo t;
    parseTrain(db, db.readRecord(Table::Trains, 0), t);
    // Byte 32 "-": bytes 33..36 name the TrainExtras record, they are no percentages.
    EXPECT_EQ(t.tariffCode(0), "1");
    EXPECT_EQ(t.tariffCode(1), "4");
    EXPECT_EQ(t.adjustPercent1(0), "  ");
    EXPECT_EQ(t.adjustPercent1(1), "20");
    EXPECT_EQ(t.adjustPercent2(1), "30");
    EXPECT_EQ(t.lineCode(1), "301");
    // The named accessor and the numbered slot must reach the same text.
    EXPECT_EQ(t.slot(TrainInfo::LineCodeBase + 1), "301");
    EXPECT_EQ(t.cycleDays, 1);

    parseTrain(db, db.readRecord(Table::Trains, 1), t);
    EXPECT_EQ(t.tariffCode(0), "1");
    EXPECT_EQ(toNumber(t.adjustPercent1(0)), 5);
    EXPECT_EQ(toNumber(t.adjustPercent2(0)), 0); // blank counts 0
    // Train 1 has no extras, so these slots must be empty. Slots 12 and 18 are not held to that
    // here.
    for (int slot = 7; slot <= 28; ++slot) {
        if (slot == 12 || slot == 18) continue;
        EXPECT_TRUE(t.slot(slot).empty()) << "slot " << slot;
    }
    EXPECT_EQ(t.cycleDays, 2);
    EXPECT_EQ(trainNumbersOf(db, "00001"), "K123");
}

TEST_F(SmallNetwork, StopsTakeTheirTariffKilometresOrTheirKm) {
    StopInfo s;
    // Stop 3 has the link 99999, which stands for no tariff kilometre record: its own km, 1234,
    // goes into the first category and the other six stay 0.
    parseStop(db, db.readRecord(Table::Stops, 3), s);
    EXPECT_EQ(s.tariffKmIndex, "99999");
    EXPECT_EQ(s.km, 1234);
    EXPECT_EQ(s.tariffKm, (std::array<int, 7>{1234, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.stopTrainNumber, "K123"); // right-aligned in the record
    // A blank time keeps its four blanks, unlike the train number, which loses its padding.
    EXPECT_EQ(s.departTime, "    ");

    // Stop 4 links to a real record, so 300 and 200 come from there and the 1234 of the previous
    // parse must be gone.
    parseStop(db, db.readRecord(Table::Stops, 4), s);
    EXPECT_EQ(s.tariffKm, (std::array<int, 7>{300, 200, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.stopTrainNumber, "G1");
    EXPECT_EQ(stationNameOf(db, s.stationIndex), gb("乌鲁木齐南"));
}

TEST_F(SmallNetwork, KeptStationNamesAreThoseReadAndFollowAReload) {
    StationNames names;
    // Repeats ask for a name already kept, 0042 lies past the four stations, and the rest are
    // malformed or empty. The expected value is always what the uncached stationNameOf gives, so
    // the cache may change no answer, not even for bad text.
    const char* const texts[] = {"0000", "0003", "0001", "0000", "0042", "00x1", " 001", "-001", "", "0003"};
    for (int round = 0; round < 2; ++round) { // the second round reads what the first kept
        for (const char* text : texts) EXPECT_EQ(names.of(db, text), stationNameOf(db, text)) << text;
    }
    // The last texts asked about (the search's own stations) answer as any other.
    EXPECT_EQ(names.of(db, "0001"), gb("北京西"));
    // Alternating between two indices catches a shortcut for the last text that returns the wrong
    // one of them.
    EXPECT_EQ(names.of(db, "0000"), "ABC");
    EXPECT_EQ(names.of(db, "0001"), gb("北京西"));
    EXPECT_EQ(names.of(db, "0000"), "ABC");
    // The same store loaded with another image: the names are read from it, also the
    // one asked about just before.
    auto renamed = testing::smallNetwork();
    // The new name is padded to the full ten bytes, so the patch overwrites all of ABC's field and
    // leaves its neighbours alone.
    renamed.patch(Table::Stations, 0, StationsLayout::stationName.offset, "XYZ       ");
    // `names` is neither told of the reload nor rebuilt; it has to notice by itself that the same
    // `db` object now holds other data.
    ASSERT_FALSE(db.loadBytes(renamed.bytes()));
    EXPECT_EQ(names.of(db, "0000"), "XYZ");
    EXPECT_EQ(names.of(db, "0001"), gb("北京西"));
    EXPECT_EQ(names.of(db, "0000"), "XYZ");
}

TEST_F(SmallNetwork, AStopParsedOverAnotherKeepsNothingOfIt) {
    // The row builder parses each pair over the last one's stops.
    const auto same = [](const StopInfo& a, const StopInfo& b) {
        // Compares field by field; a field added to StopInfo has to be added here too, or a
        // leftover in it goes unseen.
        return a.stationIndex == b.stationIndex && a.trainIndex == b.trainIndex && a.stopSeq == b.stopSeq &&
               a.km == b.km && a.arriveTime == b.arriveTime && a.departTime == b.departTime &&
               a.dayOffset == b.dayOffset && a.stopTrainNumber == b.stopTrainNumber &&
               a.tariffKmIndex == b.tariffKmIndex && a.tariffKm == b.tariffKm;
    };
    const int stops = db.recordCount(Table::Stops);
    // Keeps the loops from passing on too few records, and makes sure that stops 3 and 4, one
    // without and one with a tariff kilometre record, are among the pairs.
    ASSERT_GT(stops, 4);
    for (int before = 0; before < stops; ++before) {
        for (int stop = 0; stop < stops; ++stop) {
            StopInfo fresh, over;
            parseStop(db, db.readRecord(Table::Stops, stop), fresh);
            parseStop(db, db.readRecord(Table::Stops, before), over);
            parseStop(db, db.readRecord(Table::Stops, stop), over);
            EXPECT_TRUE(same(over, fresh)) << "stop " << stop << " over stop " << before;
        }
    }
}

TEST(RecordFields, FieldOrderIsTheNameOrderOfEveryText) {
    // The literals with \x81 are split because A and a are hex digits and would otherwise be read
    // as part of the escape.
    const char* const texts[] = {"", "0", "01", "05", "10", "0800", "0805", "1", "0a", "0A", "0b", "a0", "  ",
                                 "0 ", " 0", "\xB1\xB1", "0\xB1\xB1", "0\x81" "A", "0\x81" "a", "99", "990", "9:"};
    for (const char* a : texts) {
        // Each pair is compared in both orders, and each text with itself, so the sign and the
        // equal case are covered as well.
        for (const char* b : texts) EXPECT_EQ(compareFields(a, b), compareNoCase(a, b)) << a << " / " << b;
    }
}

TEST(CutRecords, FieldsPastTheCutAreCutOrEmpty) {
    // Stop 1 (北京西, G1, tariff kilometres 00000) and train 1 (K123) end early at a NUL
    // byte: every field reads as `field` cuts it from the shorter text.
    for (const std::size_t cut : {0u, 4u, 12u, 21u, 33u}) {
        SCOPED_TRACE(cut);
        auto image = testing::smallNetwork();
        image.patch(Table::Stops, 1, cut, std::string(1, '\0'));
        image.patch(Table::Trains, 1, cut * 3, std::string(1, '\0'));
        TimetableDb db;
        ASSERT_FALSE(db.loadBytes(image.bytes()));
        const std::string_view stop = db.readRecord(Table::Stops, 1);
        ASSERT_EQ(stop.size(), cut);
        StopInfo s;
        parseStop(db, stop, s);
        EXPECT_EQ(s.stationIndex, field(stop, StopsLayout::stationIndex));
        EXPECT_EQ(s.trainIndex, field(stop, StopsLayout::trainIndex));
        EXPECT_EQ(s.km, numberField(stop, StopsLayout::km));
        EXPECT_EQ(s.departTime, field(stop, StopsLayout::departTime));
        EXPECT_EQ(s.stopTrainNumber, trimLeft(field(stop, StopsLayout::stopTrainNumber)));
        // A cut or missing tariff kilometre link is no "99999": it reads as record 0.
        EXPECT_EQ(s.tariffKmIndex, field(stop, StopsLayout::tariffKmIndex));
        // Stop 1's link is 00000, so record 0 is expected both where the link survives the cut and
        // where it does not.
        const std::string_view km0 = db.readRecord(Table::StopTariffKm, 0);
        for (int c = 0; c < StopTariffKmLayout::kCategoryCount; ++c)
            EXPECT_EQ(s.tariffKm[c], numberField(km0, StopTariffKmLayout::tariffKm(c))) << c;
        const std::string_view train = db.readRecord(Table::Trains, 1);
        ASSERT_EQ(train.size(), cut * 3);
        TrainInfo t;
        parseTrain(db, train, t);
        EXPECT_EQ(t.trainNumbers(), field(train, TrainsLayout::trainNumbers));
        EXPECT_EQ(t.validFrom(), field(train, TrainsLayout::validFrom));
        EXPECT_EQ(t.terminalStop(), field(train, TrainsLayout::terminalStop));
        EXPECT_EQ(t.cycleDays, numberField(train, TrainsLayout::cycleDays));
        EXPECT_EQ(t.fareRuleLast(), field(train, TrainsLayout::fareRuleLast));
    }
}

// The code and the station must match together: abc is exempt under 150 but not under 145, and 北京
// does not pass for 北京西.
TEST_F(SmallNetwork, BerthFeeExemptKeysAreSearchedWithoutCaseAfterTrailingBlanks) {
    EXPECT_TRUE(isBerthFeeExempt(db, "145", gb("北京西")));
    EXPECT_TRUE(isBerthFeeExempt(db, "150", "abc"));
    EXPECT_FALSE(isBerthFeeExempt(db, "145", "ABC"));
    EXPECT_FALSE(isBerthFeeExempt(db, "145", gb("北京")));
}

TEST(DamagedLinks, ReadersStayInsideTheirTables) {
    // The train names TrainExtras record 0007 and StopTariffKm 00099, neither of which exists.
    auto image = testing::smallNetwork();
    image.patch(Table::Trains, 0, TrainsLayout::extrasIndex.offset, "0007");
    // Only 99999 falls back to the stop's own km. 00099 is a link to a missing record, so all
    // seven categories read 0.
    image.patch(Table::Stops, 4, StopsLayout::tariffKmIndex.offset, "00099");
    image.patch(Table::Stops, 4, StopsLayout::stationIndex.offset, "0042");
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(image.bytes()));
    TrainInfo t;
    parseTrain(db, db.readRecord(Table::Trains, 0), t);
    for (int j = 0; j <= 5; ++j) EXPECT_TRUE(t.tariffCode(j).empty());
    StopInfo s;
    parseStop(db, db.readRecord(Table::Stops, 4), s);
    EXPECT_EQ(s.tariffKm, (std::array<int, 7>{}));
    EXPECT_TRUE(stationNameOf(db, s.stationIndex).empty());
}

TEST(EmptyNetwork, EveryLookupFails) {
    TimetableDb db;
    // All 19 table lengths are zero and no records follow; this still loads, and the searches must
    // cope with tables of no records.
    ASSERT_FALSE(db.loadBytes(testing::rawImage({}, 20261218, "")));
    EXPECT_FALSE(findStationByName(db, gb("北京西")));
    EXPECT_FALSE(isBerthFeeExempt(db, "145", gb("北京西")));
}

TEST(RecordFields, NumbersAreReadLeniently) {
    EXPECT_EQ(toNumber("00012"), 12);
    EXPECT_EQ(toNumber("  7"), 7);
    EXPECT_EQ(toNumber("  "), 0);
    EXPECT_EQ(toNumber("12 4"), 12);
    // Digits only and every other text, around the length where saturation can start.
    const std::pair<std::string_view, long long> cases[] = {{"0", 0},
                                                            {"", 0},
                                                            {"-12", -12},
                                                            {"+7", 7},
                                                            {"12a", 12},
                                                            {"a12", 0},
                                                            {"\t9", 9},
                                                            {"999999999999999999", 999999999999999999},
                                                            {"9999999999999999999", 999999999999999999}, // stops growing
                                                            {"1000000000000000000", 1000000000000000000},
                                                            {"00000000000000000001", 1},
                                                            {"99999999999999999999", 999999999999999999}};
    for (const auto& [text, value] : cases) EXPECT_EQ(toNumber64(text), value) << text;
    // The int version clamps: 9999999999 fits in 64 bits but not in an int.
    EXPECT_EQ(toNumber("9999999999"), INT_MAX);
    EXPECT_EQ(field("abc", {2, 5}), "c"); // a field past a short record is cut
    // The field starts past the end of the text, where a plain string_view substr would throw;
    // `field` gives an empty text.
    EXPECT_EQ(field("abc", {5, 2}), "");
}

} // namespace
} // namespace mocheng::data
