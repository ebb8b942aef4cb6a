/*
 * Starts from the small network, changes a few bytes and checks how validateTables and formatNotes
 * judge the result. Broken links, ranges, order or fields must be reported as problems with table,
 * record and reason; oddities the format allows must give a note and no problem. Record damage
 * goes through HandImage::patch before the image is made, while the format cases alter the
 * finished bytes. The unchanged network must itself give no problems, since the other tests take
 * what is reported as the effect of their own change.
 */
#include "data/validate.h"
#include "hand_image.h"

#include <gtest/gtest.h>

namespace mocheng::data {
namespace {

std::vector<Problem> problemsOf(const testing::HandImage& image) {
    TimetableDb db;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value; a
    // failed load is recorded and validation still runs.
    EXPECT_FALSE(db.loadBytes(image.bytes()));
    return validateTables(db, 10);
}

TEST(Validate, TheHandMadeNetworkIsClean) {
    const auto problems = problemsOf(testing::smallNetwork());
    for (const auto& p : problems) ADD_FAILURE() << describe(p);
}

struct Damage {
    const char* name;
    Table table;
    int record;
    std::size_t offset;
    const char* bytes;
    // The report can name another record than the changed one, since a broken order or range shows
    // at the record compared against it.
    Table reportedTable;
    long long reportedRecord;
    const char* reasonPart;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class ValidateDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ValidateDamage, NamesTheTableTheRecordAndTheReason) {
    const Damage& d = GetParam();
    auto image = testing::smallNetwork();
    image.patch(d.table, d.record, d.offset, d.bytes);
    const auto problems = problemsOf(image);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    // One change may break several rules, so a match anywhere in the list is enough, but table,
    // record and reason must agree in the same problem.
    for (const auto& p : problems)
        found |= p.table == d.reportedTable && p.record == d.reportedRecord &&
                 p.reason.find(d.reasonPart) != std::string::npos;
    EXPECT_TRUE(found) << "first problem: " << describe(problems[0]);
}

// Offsets count bytes within a record. In NumbersOutOfOrder K9 replaces G1 at record 0, and record
// 1 is reported because K123 sorts before K9. RouteEntryOfAnotherTrain points an entry of train 0
// to stop 2, which belongs to train 1. StopOutsideItsStation moves the first stop of station 1
// from 1 to 2, so its range becomes 2..2 and stop 1 falls outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateDamage,
    ::testing::Values(
        Damage{"StopStationPastTheEnd", Table::Stops, 3, 0, "0009", Table::Stops, 3, "past the end of Stations"},
        Damage{"StopTrainPastTheEnd", Table::Stops, 0, 4, "00002", Table::Stops, 0, "past the end of Trains"},
        Damage{"RoutePastTheEnd", Table::Trains, 1, 43, "000009", Table::Trains, 1, "route last"},
        Damage{"RouteReversed", Table::Trains, 1, 37, "000004000003", Table::Trains, 1, "reversed"},
        Damage{"ExtrasPastTheEnd", Table::Trains, 0, 33, "0001", Table::Trains, 0, "extrasIndex"},
        Damage{"RouteEntryOfAnotherTrain", Table::TrainRoutes, 1, 0, "000002", Table::TrainRoutes, 1, "another train"},
        Damage{"StationsOutOfOrder", Table::Stations, 3, 24, "\xB1\xB1\xBE\xA9\xCE\xF7    ", Table::Stations, 3,
               "not sorted"},
        Damage{"InitialsGroupPastTheEnd", Table::InitialLetters, 22, 4, "0009", Table::InitialLetters, 22,
               "past the end of StationInitials"},
        Damage{"InitialsInTheWrongGroup", Table::StationInitials, 1, 0, "XJX", Table::StationInitials, 1,
               "group of letter B"},
        Damage{"NumberIndexPastTheEnd", Table::TrainNumbersByDigits, 1, 5, "00007", Table::TrainNumbersByDigits, 1,
               "past the end of Trains"},
        Damage{"NumbersOutOfOrder", Table::TrainNumbersByDigits, 0, 0, "K9   ", Table::TrainNumbersByDigits, 1,
               "not sorted"},
        Damage{"TariffKmPastTheEnd", Table::Stops, 4, 29, "00005", Table::Stops, 4, "tariffKmIndex"},
        Damage{"StopOutsideItsStation", Table::Stations, 1, 0, "000002", Table::Stops, 1, "outside the stop range"},
        Damage{"ExemptKeysOutOfOrder", Table::FeeExemptStations, 0, 0, "151", Table::FeeExemptStations, 1,
               "not sorted"},
        Damage{"BadStopSequence", Table::Stops, 2, 9, "1 ", Table::Stops, 2, "stopSeq"},
        Damage{"SentinelWhereNoneIsAllowed", Table::Trains, 0, 49, "999999", Table::Trains, 0, "originStop"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Validate, ASentinelInEitherHalfOfAFareRangeMeansNone) {
    auto image = testing::smallNetwork();
    // The network has no fare records, so the 3 here and the 1 below would be links past the end
    // if the nines in the other half did not cancel them.
    image.patch(Table::Stations, 0, 12, "999999000003"); // stationFaresFirst none, last a number
    image.patch(Table::Stations, 1, 34, "000001999999"); // keyedFaresLast none
    const auto problems = problemsOf(image);
    for (const auto& p : problems) ADD_FAILURE() << describe(p);
}

// What the format allows is no damage: noted by the check, never a problem.
struct Feature {
    const char* name;
    void (*apply)(std::string& bytes);
    Table notedTable;
    const char* notePart;
};

void PrintTo(const Feature& f, std::ostream* os) { *os << f.name; }

// Changes the header alone, four bytes at 4 times the table number, lowest first: -36 is stored as
// DC FF FF FF. The area keeps its size.
void setLength(std::string& bytes, Table t, std::int32_t length) {
    const auto u = static_cast<std::uint32_t>(length);
    for (int b = 0; b < 4; ++b) bytes[4 * static_cast<int>(t) + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
}

// A record is a view into the loaded image, so the distance between the two data pointers is its
// byte offset, which holds for bytes too. The subtraction must happen while db is alive, and the
// record must exist.
std::size_t recordOffset(const std::string& bytes, Table table, int index) {
    TimetableDb db;
    EXPECT_FALSE(db.loadBytes(bytes));
    return static_cast<std::size_t>(db.readRecord(table, index).data() - db.image().data());
}

class ValidateFormatFeature : public ::testing::TestWithParam<Feature> {};

TEST_P(ValidateFormatFeature, IsANoteAndNoProblem) {
    const Feature& f = GetParam();
    std::string bytes = testing::smallNetwork().bytes();
    f.apply(bytes);
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(bytes));
    for (const auto& p : validateTables(db, 50)) ADD_FAILURE() << describe(p);
    const auto notes = formatNotes(db);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].table, f.notedTable);
    EXPECT_NE(notes[0].reason.find(f.notePart), std::string::npos) << describe(notes[0]);
}

// The length 41 gives four records of 9 bytes and 5 over. Byte 45 of a station is the last of its
// 46, and byte 12 of an exempt key is the last blank after ABC.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateFormatFeature,
    ::testing::Values(Feature{"NegativeLength", [](std::string& b) { setLength(b, Table::FareAdjustments, -36); },
                              Table::FareAdjustments, "length -36: an empty table"},
                      // The remainder begins the next table, which here starts where it always did.
                      Feature{"LengthNotAWholeNumberOfRecords",
                              [](std::string& b) { setLength(b, Table::StationInitials, 4 * 9 + 5); },
                              Table::StationInitials, "the remaining 5 bytes begin the next table"},
                      // In a sentinel's last nine, and in a key's padding: what the readers take is the same.
                      Feature{"NulInAnUnreadByte",
                              [](std::string& b) { b[recordOffset(b, Table::Stations, 0) + 45] = '\0'; },
                              Table::Stations, "1 record end at a NUL byte, the first record 0"},
                      Feature{"NulInPadding",
                              [](std::string& b) { b[recordOffset(b, Table::FeeExemptStations, 1) + 12] = '\0'; },
                              Table::FeeExemptStations, "the first record 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Validate, ANulThatCutsAReadFieldIsAProblem) {
    auto image = testing::smallNetwork();
    // Byte 20 is the second of the departure time 1000, so the record ends after its 1, and the
    // day, train number and tariff index are lost.
    image.patch(Table::Stops, 2, 20, std::string(1, '\0'));
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(image.bytes()));
    const auto problems = validateTables(db, 50);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(describe(problems[0]).rfind("Stops record 2: ", 0), 0u) << describe(problems[0]);
}

TEST(Validate, StopsAtTheLimitItIsGiven) {
    auto image = testing::smallNetwork();
    // With four stations, number 9 is out of range in each of the five stops, so there is more to
    // report than the limit of 3.
    for (int s = 0; s < 5; ++s) image.patch(Table::Stops, s, 0, "0009");
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(image.bytes()));
    EXPECT_EQ(validateTables(db, 3).size(), 3u);
    EXPECT_TRUE(validateTables(db, 0).empty());
}

} // namespace
} // namespace mocheng::data
