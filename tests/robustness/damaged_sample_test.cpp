// The damaged-file target over the sample, with a fixed set of mutation programs, in every
// test run: the sanitizer build then checks the same walks the fuzzer does, without a fuzzer.

#include "crash_fixtures.h"
#include "data/records.h"
#include "data/validate.h"
#include "query/all_fares.h"
#include "sample_file.h"
#include "targets/targets.h"
#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <random>

namespace mocheng::robustness {
namespace {

class DamagedSample : public ::testing::Test {
protected:
    void SetUp() override {
        if (sampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
        failTestOnCheck();
    }
};

TEST_F(DamagedSample, TheCleanSampleIsCleanAndAnswersEveryQueryKind) {
    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(sampleImage()));
    EXPECT_TRUE(data::validateTables(db).empty());
    const int stations = db.recordCount(data::Table::Stations);
    const int trains = db.recordCount(data::Table::Trains);
    fuzz::QueryPicks picks;
    picks.stations = {0, stations / 3, stations / 2, stations - 1};
    picks.trains = {0, trains / 2, trains - 1};
    fuzz::queryEveryKind(db, picks);
}

TEST_F(DamagedSample, SeededDamageNeverBreaksAQuery) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 120; ++round) {
        std::string program(8 + random() % 48, '\0');
        for (char& c : program) c = static_cast<char>(random());
        SCOPED_TRACE("round " + std::to_string(round));
        fuzz::damagedFileTarget(sealedSampleImage(), program);
        if (::testing::Test::HasFailure()) break;
    }
}

// A train's route range that runs on over the entries of later trains (the fuzzer cut a
// table short in front of it, and widened the range): its fares are still those of its
// own stops, never of a departure on one train and an arrival on another.
TEST_F(DamagedSample, AllFaresOfATrainWhoseRouteRunsOnListOnlyItsOwnStops) {
    auto listAllFares = [](const std::string& image) {
        data::TimetableDb db;
        EXPECT_FALSE(db.loadBytes(image));
        base::RecordingPrompter prompter;
        query::QuerySession s(db, prompter, std::chrono::year{2026} / 12 / 20);
        s.setInputText(query::Input::TrainNumber, std::string(data::trainNumbersOf(db, "00000")));
        query::showAllFares(s);
        std::vector<std::string> rows;
        for (int item = 0; item < s.table().rowCount(); ++item) {
            std::string line;
            for (int c = 0; c < s.table().columnCount(); ++c)
                line += std::string(s.table().text(item, c)) + "|";
            rows.push_back(text::toUtf8(line));
        }
        return rows;
    };
    const std::vector<std::string> clean = listAllFares(sampleImage());
    ASSERT_GT(clean.size(), 1u);

    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(sampleImage()));
    const std::string lastEntry = std::to_string(db.recordCount(data::Table::TrainRoutes) - 1);
    std::string image = sampleImage();
    patchField(image, data::Table::Trains, 0, data::TrainsLayout::routeLast,
               std::string(data::TrainsLayout::routeLast.width - lastEntry.size(), '0') + lastEntry);
    const std::vector<std::string> damaged = listAllFares(image);
    ASSERT_EQ(damaged.size(), clean.size())
        << "first extra row: " << (damaged.size() > clean.size() ? damaged[clean.size()] : "");
    EXPECT_EQ(damaged, clean);
}

// The damage program reads its operations from the layout tables; a program that names
// every kind of operation once must damage the image and still leave queries to run.
TEST_F(DamagedSample, EveryOperationOfTheProgramChangesTheImage) {
    for (unsigned op = 0; op < 8; ++op) {
        // date byte, seal byte (none), operation, then enough operands for any operation
        const std::string program{'\x80', '\x00', static_cast<char>(op), '\x00', '\x07', '\x00', '\x03', '\x04', '\x05',
                                  '\x01', '\x02'};
        const fuzz::DamagedFile damaged = fuzz::damageImage(sampleImage(), program);
        EXPECT_NE(damaged.image, sampleImage()) << "operation " << op;
        EXPECT_FALSE(damaged.picks.stations.empty());
        EXPECT_FALSE(damaged.picks.trains.empty());
        const fuzz::QueryPicks back = fuzz::parsePicks(fuzz::picksText(damaged.picks));
        EXPECT_EQ(back.stations, damaged.picks.stations);
        EXPECT_EQ(back.trains, damaged.picks.trains);
        EXPECT_EQ(back.travelDate, damaged.picks.travelDate);
    }
}

// The target opens its damaged file as the programs do, sealed in each of its four ways.
TEST_F(DamagedSample, TheSealOfTheDamagedFileIsOpenedAsTheProgramsWould) {
    struct Case {
        const char* name;
        char sealByte;
        bool opens;
        data::SealState seal;
        bool damagedWhenRead; // the block of the damaged record does not match its seal
    };
    const Case cases[] = {
        {"None", 0, true, data::SealState::None, false},
        {"MatchingTheDamage", 1, true, data::SealState::Intact, false},
        // The header and the block list are the clean file's; the damaged block is found
        // when the record is read.
        {"TheCleanFilesOwn", 2, true, data::SealState::Intact, true},
        {"ChangedAfterItsMagic", 3 + 4 * 5, false, data::SealState::None, false},
    };
    // One byte of the first Stops record's km set to '9': damage that keeps every link.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program{'\x80', c.sealByte, '\x05', '\x09', '\x00', '\x00', '\x0B', '\x02'};
        const fuzz::DamagedFile damaged = fuzz::damageImage(sealedSampleImage(), program);
        data::TimetableDb db;
        const data::LoadError e = fuzz::openDamagedFile(db, damaged.image);
        EXPECT_EQ(!e, c.opens) << e.message;
        if (!e) {
            EXPECT_EQ(db.sealState(), c.seal);
            EXPECT_EQ(db.readRecord(data::Table::Stops, 0).empty(), c.damagedWhenRead);
            EXPECT_EQ(db.damage().kind,
                      c.damagedWhenRead ? data::LoadError::Kind::Damaged : data::LoadError::Kind::None);
        } else {
            EXPECT_EQ(e.kind, data::LoadError::Kind::Damaged);
        }
        fuzz::damagedFileTarget(sealedSampleImage(), program);
    }
}

} // namespace
} // namespace mocheng::robustness
