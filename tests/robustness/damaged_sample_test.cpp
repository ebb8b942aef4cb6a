// The damaged-file target over the sample, with a fixed set of mutation programs, in every
// test run: the sanitizer build then checks the same walks the fuzzer does, without a fuzzer.

#include "crash_fixtures.h"
#include "data/validate.h"
#include "sample_file.h"
#include "targets/targets.h"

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
    for (int round = 0; round < 60; ++round) {
        std::string program(8 + random() % 48, '\0');
        for (char& c : program) c = static_cast<char>(random());
        SCOPED_TRACE("round " + std::to_string(round));
        fuzz::damagedFileTarget(sampleImage(), program);
        if (::testing::Test::HasFailure()) break;
    }
}

// The damage program reads its operations from the layout tables; a program that names
// every kind of operation once must damage the image and still leave queries to run.
TEST_F(DamagedSample, EveryOperationOfTheProgramChangesTheImage) {
    for (unsigned op = 0; op < 8; ++op) {
        // date byte, operation, then enough operands for any operation
        const std::string program{'\x80', static_cast<char>(op), '\x00', '\x07', '\x00', '\x03', '\x04', '\x05', '\x01', '\x02'};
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

} // namespace
} // namespace mocheng::robustness
