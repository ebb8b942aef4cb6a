/*
 * Checks how an image is divided into tables by loading small hand-made images into TimetableDb
 * and reading records back. A LoadError that converts to false means success, so ASSERT_FALSE
 * around a load stops the test before it reads from a database that did not open. Most images come
 * from rawImage, which allows lengths that disagree with the area; the version test also goes
 * through a file on disk.
 */
#include "data/timetable_db.h"
#include "hand_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace mocheng::data {
namespace {

using testing::rawImage;
using Lengths = std::array<std::int32_t, kTableCount>;

// The 21 declared bytes hold two whole 9-byte records, so the next table starts at area byte 18,
// not 21, and its record takes xyz and five of the Cs. Placing tables by declared length would
// give CCCCCCCC.
TEST(Loader, RemainderOfALengthBeginsTheNextTable) {
    Lengths lengths{};
    lengths[0] = 2 * 9 + 3; // two StationInitials records and three stray bytes
    lengths[1] = 8;         // one InitialLetters record, which starts with those three bytes
    const std::string area = "AAAAAAAAA"
                             "BBBBBBBBB"
                             "xyz"
                             "CCCCCCCC";
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(rawImage(lengths, 20261218, area)));
    EXPECT_EQ(db.recordCount(Table::StationInitials), 2);
    EXPECT_EQ(db.readRecord(Table::StationInitials, 1), "BBBBBBBBB");
    EXPECT_EQ(db.recordCount(Table::InitialLetters), 1);
    EXPECT_EQ(db.readRecord(Table::InitialLetters, 0), "xyzCCCCC");
}

TEST(Loader, ZeroAndNegativeLengthsConsumeNothing) {
    Lengths lengths{};
    lengths[0] = 0;
    // A negative length must not move the start of Stations backwards; the table counts as empty,
    // yet declaredLength still returns the raw -8.
    lengths[1] = -8;
    lengths[2] = 46;
    const std::string station(46, 'S');
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(rawImage(lengths, 20261218, station)));
    EXPECT_EQ(db.recordCount(Table::StationInitials), 0);
    EXPECT_EQ(db.recordCount(Table::InitialLetters), 0);
    EXPECT_EQ(db.readRecord(Table::Stations, 0), station);
    EXPECT_EQ(db.declaredLength(Table::InitialLetters), -8);
}

TEST(Loader, ARecordEndsAtItsFirstNulButTheNextStartsAtItsFullWidth) {
    Lengths lengths{};
    lengths[8] = 3 * 6; // TrainRoutes
    // The literal is split because \0003 would be read as the octal escape \000 and a 3, and the
    // length 6 is given because a plain C string would end at the NUL.
    const std::string area = std::string("000001") +
                             std::string("00\0"
                                         "003",
                                         6) +
                             "000007";
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(rawImage(lengths, 1, area)));
    EXPECT_EQ(db.readRecord(Table::TrainRoutes, 1), "00");
    EXPECT_EQ(db.readRecord(Table::TrainRoutes, 2), "000007");
}

TEST(Loader, RecordBytesAreTakenAsTheyAreWithoutTextModeTranslation) {
    // A text-mode read would fold CR LF into LF and stop at 0x1A; the bytes must survive.
    Lengths lengths{};
    lengths[8] = 2 * 6;
    // The break after \x1A keeps the digits 01 out of the hex escape, which takes every hex digit
    // that follows.
    const std::string area = "0\r\n\x1A"
                             "01"
                             "000002";
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(rawImage(lengths, 1, area)));
    EXPECT_EQ(db.readRecord(Table::TrainRoutes, 0), "0\r\n\x1A"
                                                    "01");
    EXPECT_EQ(db.readRecord(Table::TrainRoutes, 1), "000002");
}

TEST(Loader, TablesOutsideTheNineteenAndIndexesOutsideATableGiveEmptyRecords) {
    TimetableDb db;
    ASSERT_FALSE(db.loadBytes(testing::smallNetwork().bytes()));
    EXPECT_TRUE(db.readRecord(19, 0).empty());
    EXPECT_TRUE(db.readRecord(-1, 0).empty());
    EXPECT_EQ(db.recordCount(19), 0);
    EXPECT_EQ(db.recordCount(-1), 0);
    EXPECT_TRUE(db.readRecord(Table::Stations, 4).empty());
    EXPECT_TRUE(db.readRecord(Table::Stations, -1).empty());
    EXPECT_TRUE(db.readRecord(Table::Stations, 99999999999LL).empty());
    // The last of the four stations does read, so the empty results above are not those of an
    // empty database.
    EXPECT_FALSE(db.readRecord(Table::Stations, 3).empty());
}

TEST(Loader, RefusesAFileShorterThanItsHeaderOrThanItsLengthsDeclare) {
    struct Case {
        const char* name;
        std::string image;
        const char* reasonPart;
    };
    Lengths lengths{};
    lengths[2] = 2 * 46;
    // Stations declares 92 bytes but gets 46. In the last case the two lengths add up to
    // 4294967294, which a signed 32-bit sum would wrap to -2.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"half a header", std::string(40, '\0'), "shorter than its 80-byte header"},
        {"one of two stations", rawImage(lengths, 1, std::string(46, 'S')), "Stations"},
        {"lengths past any file", rawImage(Lengths{0x7FFFFFFF, 0x7FFFFFFF}, 1, ""), "shorter than its header declares"},
    };
    for (const auto& c : cases) {
        TimetableDb db;
        const LoadError error = db.loadBytes(c.image);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error.kind, LoadError::Kind::Short) << c.name;
        EXPECT_NE(error.message.find(c.reasonPart), std::string::npos) << c.name << ": " << error.message;
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << c.name;
        // Nothing of a refused file stays readable.
        EXPECT_EQ(db.recordCount(Table::Stations), 0) << c.name;
        EXPECT_EQ(db.dataVersion(), "20070323") << c.name;
    }
}

TEST(Loader, DataVersionIsTheNumberAtOffset76) {
    TimetableDb db;
    // The 19 lengths of 4 bytes put the version at byte 76; a bare 80-byte header is a complete
    // image with empty tables.
    ASSERT_FALSE(db.loadBytes(rawImage(Lengths{}, 20261218, "")));
    EXPECT_EQ(db.dataVersion(), "20261218");

    const auto dir = std::filesystem::temp_directory_path() / "mocheng_loader_test";
    std::filesystem::create_directories(dir);
    const auto file = dataFilePath(dir);
    {
        std::ofstream out(file, std::ios::binary);
        out << rawImage(Lengths{}, -5, "");
    }
    EXPECT_EQ(readDataVersion(file), "-5");
    EXPECT_FALSE(db.loadFile(file));
    std::filesystem::remove_all(dir);
    // With the file gone the version falls back to a fixed default, while loadFile reports Missing
    // rather than Short.
    EXPECT_EQ(readDataVersion(file), "20070323");
    EXPECT_EQ(db.loadFile(file).kind, LoadError::Kind::Missing);
}

} // namespace
} // namespace mocheng::data
