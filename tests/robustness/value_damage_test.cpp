// Damage that keeps every link intact: a flipped digit in a distance, a day offset, a fare
// amount, a tariff distance or a number index. Sealed, the file is refused when the damaged
// block is first read, and `mocheng-data check` says the seal is broken; unsealed (another builder's
// file), the check still finds what it can judge.

#include "data/record.h"
#include "data/seal.h"
#include "data/validate.h"
#include "sample_file.h"
#include "tools/data_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace mocheng::robustness {
namespace {

using data::Table;

// Where in the sample a value is damaged: a record and a field of it, and the new value.
struct Place {
    Table table;
    int record;
    data::Field field;
    std::string value;
};

// The stops of the first train whose first three stops carry tariff kilometres.
std::vector<int> aRouteWithTariffKm(const data::TimetableDb& db) {
    for (int t = 0; t < db.recordCount(Table::Trains); ++t) {
        const auto train = db.readRecord(Table::Trains, t);
        std::vector<int> stops;
        for (int e = data::numberField(train, data::TrainsLayout::routeFirst);
             e <= data::numberField(train, data::TrainsLayout::routeLast) && stops.size() < 3; ++e)
            stops.push_back(
                data::numberField(db.readRecord(Table::TrainRoutes, e), data::TrainRoutesLayout::stopIndex));
        bool tariff = stops.size() == 3;
        for (int s : stops)
            tariff = tariff && data::field(db.readRecord(Table::Stops, s), data::StopsLayout::tariffKmIndex) != "99999";
        if (tariff) return stops;
    }
    return {};
}

std::string withDigit(std::string_view v, std::size_t at, char digit) {
    std::string s(v);
    s[at] = digit;
    return s;
}

struct ValueDamage {
    const char* name;
    std::function<Place(const data::TimetableDb&)> place;
    const char* checkFinds; // the part of the check's reason on the unsealed file; "" = no judge
};

void PrintTo(const ValueDamage& d, std::ostream* os) { *os << d.name; }

const ValueDamage kDamages[] = {
    // The second stop's km 0277 -> 9277: more than the stop after it.
    {"Distance",
     [](const data::TimetableDb& db) {
         const int stop = aRouteWithTariffKm(db)[1];
         return Place{Table::Stops, stop, data::StopsLayout::km,
                      withDigit(data::field(db.readRecord(Table::Stops, stop), data::StopsLayout::km), 0, '9')};
     },
     "is less than at the stop before on its route"},
    // The second stop a day later: a leg of more than a day.
    {"DayOffset",
     [](const data::TimetableDb& db) {
         const int stop = aRouteWithTariffKm(db)[1];
         const char day = data::field(db.readRecord(Table::Stops, stop), data::StopsLayout::dayOffset)[0];
         return Place{Table::Stops, stop, data::StopsLayout::dayOffset, std::string(1, char(day + 1))};
     },
     "a day or more after the time before it"},
    {"TariffDistance",
     [](const data::TimetableDb& db) {
         const int stop = aRouteWithTariffKm(db)[1];
         const int record = data::numberField(db.readRecord(Table::Stops, stop), data::StopsLayout::tariffKmIndex);
         const data::Field category0{0, 4};
         return Place{Table::StopTariffKm, record, category0,
                      withDigit(data::field(db.readRecord(Table::StopTariffKm, record), category0), 0, '9')};
     },
     "tariff kilometres of category 0 are less than at the stop before"},
    // The first digit-keyed number pointing at a train that does not bear it.
    {"NumberIndex",
     [](const data::TimetableDb& db) {
         const auto r = db.readRecord(Table::TrainNumbersByDigits, 0);
         const int train = data::numberField(r, data::TrainNumbersLayout::trainIndex);
         const int other = (train + 1) % db.recordCount(Table::Trains);
         char digits[12]; // room for any int; a train index has five digits
         std::snprintf(digits, sizeof digits, "%05d", other);
         return Place{Table::TrainNumbersByDigits, 0, data::TrainNumbersLayout::trainIndex, digits};
     },
     "which does not bear the number"},
    // A first-class fare 9768 -> 1768 tenths: nothing in the tables says which is right.
    {"FareAmount",
     [](const data::TimetableDb& db) {
         const data::Field firstClass{49, 5};
         return Place{Table::StationFares, 0, firstClass,
                      withDigit(data::field(db.readRecord(Table::StationFares, 0), firstClass), 1,
                                data::field(db.readRecord(Table::StationFares, 0), firstClass)[1] == '1' ? '2' : '1')};
     },
     ""},
};

class ValueDamageTest : public ::testing::TestWithParam<ValueDamage> {
protected:
    void SetUp() override {
        if (sealedSampleImage().empty()) GTEST_SKIP() << "no sample data file in this build";
        data::TimetableDb clean;
        ASSERT_FALSE(clean.loadBytes(sealedSampleImage()));
        ASSERT_EQ(clean.sealState(), data::SealState::Intact);
        place = GetParam().place(clean);
        ASSERT_NE(place.value, std::string(data::field(clean.readRecord(place.table, place.record), place.field)));
    }
    std::string damaged(const std::string& image) const {
        std::string out = image;
        patchField(out, place.table, place.record, place.field, place.value);
        return out;
    }
    Place place;
};

// Sealed by blocks, the header and the block list are checked at open and each block when
// it is first read: the damaged record reads as empty and the store says it is damaged,
// while a record of another block reads as ever. Sealed by an earlier build (version 1),
// the whole file is checked at open.
TEST_P(ValueDamageTest, IsRefusedWhenItsBlockIsFirstRead) {
    data::TimetableDb clean;
    ASSERT_FALSE(clean.loadBytes(sealedSampleImage()));
    const auto offsetOf = [&](Table t, int i) {
        return static_cast<std::size_t>(clean.readRecord(t, i).data() - clean.image().data());
    };
    const std::size_t block = std::size_t(1) << data::kBlockShift;
    const std::size_t damagedBlock = offsetOf(place.table, place.record) / block;
    // A record of another block: the first station or the last fare band, whichever lies apart.
    const int lastBand = clean.recordCount(Table::KeyedFares) - 1;
    const bool stationApart = offsetOf(Table::Stations, 0) / block != damagedBlock;
    const Table otherTable = stationApart ? Table::Stations : Table::KeyedFares;
    const int otherRecord = stationApart ? 0 : lastBand;
    ASSERT_NE(offsetOf(otherTable, otherRecord) / block, damagedBlock);

    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(damaged(sealedSampleImage())));
    EXPECT_EQ(db.readRecord(otherTable, otherRecord), clean.readRecord(otherTable, otherRecord));
    EXPECT_FALSE(db.damage());
    EXPECT_EQ(db.readRecord(place.table, place.record), "");
    const data::LoadError e = db.damage();
    EXPECT_EQ(e.kind, data::LoadError::Kind::Damaged);
    EXPECT_EQ(e.message, "the data file is damaged: table " +
                             std::string(data::kTableName[static_cast<int>(place.table)]) + " does not match its seal");

    std::string v1(data::withoutSeal(sealedSampleImage()));
    data::appendSeal(v1, 1);
    const data::LoadError whole = db.loadBytes(damaged(v1));
    EXPECT_EQ(whole.message, "the data file is damaged: its seal does not match its contents");
    EXPECT_TRUE(db.empty());
}

TEST_P(ValueDamageTest, IsReportedByTheCheck) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("mocheng-value-damage-" + std::to_string(::getpid()) + GetParam().name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged(sealedSampleImage());
    std::ostringstream out, err;
    EXPECT_EQ(tools::runDataTool({"check", file.string()}, out, err), 1);
    std::filesystem::remove(file);
    EXPECT_NE(out.str().find("seal: broken, its seal does not match its contents"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("the seal is broken"), std::string::npos) << err.str();

    // Without the seal the check judges what it can.
    data::TimetableDb db;
    ASSERT_FALSE(db.loadBytes(damaged(sampleImage())));
    const auto problems = data::validateTables(db, 50);
    if (*GetParam().checkFinds == '\0') {
        EXPECT_TRUE(problems.empty());
        return;
    }
    bool found = false;
    for (const auto& p : problems) found = found || p.reason.find(GetParam().checkFinds) != std::string::npos;
    EXPECT_TRUE(found) << (problems.empty() ? "no problems" : data::describe(problems[0]));
}

INSTANTIATE_TEST_SUITE_P(Values, ValueDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mocheng::robustness
