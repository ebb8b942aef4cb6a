// The indexed lookups of the train fare tables against the plain scans they replace, on
// seeded random tables: records in no order, repeated (arrival, train) and (arrival, key)
// pairs, overlapping and broken station ranges, sentinels, a record cut by a NUL and
// indexes that name no station.

#include "fare/special_tables.h"
#include "kelu_image.h"
#include "table_records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace mocheng::fare::testing {
namespace {

using data::Table;
using namespace std::chrono;

// Seven stations and four trains make 28 pairs, while at least 60 fares are drawn, so repeated
// pairs are certain and the choice of the first match is put to the test.
constexpr int kStations = 7;
constexpr int kTrains = 4;
// "1" and "00001" are the same number but different texts, so a key compared by value instead of
// by text would show up.
const char* const kKeys[] = {"K0001", "K0002", "1", "00001"};

// Exact comparison is right here: both lookups should copy the same record, so no rounding
// difference is acceptable. A new amount in TariffAmounts must be added to this list, or a
// difference in it goes unnoticed.
bool same(const TariffAmounts& a, const TariffAmounts& b) {
    for (double TariffAmounts::*m :
         {&TariffAmounts::hardSeat, &TariffAmounts::softSeat, &TariffAmounts::firstClass, &TariffAmounts::secondClass,
          &TariffAmounts::express, &TariffAmounts::hardUpper, &TariffAmounts::hardMiddle, &TariffAmounts::hardLower,
          &TariffAmounts::softUpper, &TariffAmounts::softLower, &TariffAmounts::airCon})
        if (a.*m != b.*m) return false;
    return true;
}

// Amounts other than zero reveal whether the two lookups differ in what they overwrite and what
// they leave alone.
TariffAmounts startingSet() {
    TariffAmounts s;
    s.hardSeat = s.express = s.airCon = s.softLower = 7; // what an earlier row left
    return s;
}

class FareTableIndexAgainstScan : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        // The seed fixes the whole image, so a failing case can be repeated. Each draw shifts
        // those after it: adding one in the middle changes the tables of all seeds.
        std::mt19937 rnd(GetParam());
        // Gives 0 to n - 1, so n must be positive. The generator's sequence is fixed by the C++
        // standard, while the results of its distributions may differ between libraries.
        auto below = [&](int n) { return static_cast<int>(rnd() % static_cast<unsigned>(n)); };
        const int stationFares = 60 + below(120), keyedFares = 60 + below(120);
        for (int i = 0; i < stationFares; ++i) {
            TableAmounts a{};
            for (int& v : a) v = below(5000);
            addStationFare(image_, below(kStations), below(kTrains), a);
        }
        for (int i = 0; i < keyedFares; ++i) {
            TableAmounts a{};
            for (int& v : a) v = below(5000);
            addKeyedFare(image_, below(kStations), kKeys[below(4)], a);
        }
        // A record whose train index is cut short by a NUL: its text ends there.
        std::string& cut = image_.add(Table::StationFares);
        putNumber(cut, data::StationFaresLayout::arrivalStation, 1);
        putNumber(cut, data::StationFaresLayout::trainIndex, 0);
        // This record comes after the drawn ones, so its index equals stationFares and only a
        // range that runs past the drawn count reaches it.
        cut[6] = '\0';

        namespace S = data::StationsLayout;
        // One range in six is absent, one in six backwards, the rest start at a real record. With
        // 60 records the start is at most 59 and the end at most 59 + 39 = 98, well past the
        // table.
        auto range = [&](std::string& r, data::Field first, data::Field last, int count) {
            const int kind = below(6);
            if (kind == 0) { // absent
                put(r, first, "999999");
                put(r, last, below(2) ? "999999" : "000003");
            } else if (kind == 1) { // backwards
                putNumber(r, first, 5);
                putNumber(r, last, 2);
            } else { // anywhere, overlapping the others, possibly past the end
                const int f = below(count);
                putNumber(r, first, f);
                putNumber(r, last, f + below(count / 2 + 10));
            }
        };
        for (int s = 0; s < kStations; ++s) {
            std::string& r = image_.add(Table::Stations);
            put(r, S::stationName, "S" + std::to_string(s));
            range(r, S::stationFaresFirst, S::stationFaresLast, stationFares);
            range(r, S::keyedFaresFirst, S::keyedFaresLast, keyedFares);
        }

        namespace T = data::TrainsLayout;
        static const char* const kScopes = "zOM346A";
        const int rules = 8 + below(8);
        for (int i = 0; i < rules; ++i) {
            // Start days run from 10 to 24 and end days to 29 at most, so the day always has two
            // digits and the joined text stays a valid date.
            const int startDay = 10 + below(15);
            addFareRule(image_, "202612" + std::to_string(startDay), "202612" + std::to_string(startDay + below(6)),
                        std::string(1, kScopes[below(7)]), std::to_string(below(128)), std::to_string(below(8)),
                        kKeys[below(4)]);
        }
        for (int t = 0; t < kTrains; ++t) {
            std::string& r = image_.add(Table::Trains);
            // Train 0 has no rules at all; the other trains may have a range that ends beyond the
            // last rule.
            if (t == 0) {
                put(r, T::fareRuleFirst, "99999");
                put(r, T::fareRuleLast, "99999");
            } else {
                const int f = below(rules);
                putNumber(r, T::fareRuleFirst, f);
                putNumber(r, T::fareRuleLast, f + below(rules));
            }
        }
        image_.loadInto(db_);
    }

    // Station index texts as the stop records give them, and some that name no station.
    std::vector<std::string> stationTexts() const {
        std::vector<std::string> v;
        for (int s = 0; s < kStations; ++s) v.push_back(digits(s, 4));
        // One number beyond the seven stations, one text without digits, and two spaced forms of
        // station 1. What they should match is not fixed here, only that scan and index agree on
        // it.
        v.insert(v.end(), {"0099", "abcd", "  01", "0001 "});
        return v;
    }

    KeluImage image_;
    data::TimetableDb db_;
};

// One index serves all the queries, so later ones also check what earlier ones left in it. The
// plain scan, called without an index, is the reference.
TEST_P(FareTableIndexAgainstScan, StationFaresFindTheSameFirstRecord) {
    FareTableIndex index;
    int found = 0;
    for (const std::string& from : stationTexts())
        for (const std::string& to : stationTexts())
            for (const char* train : {"00000", "00001", "00002", "00003", "0000", "00", "00009"}) {
                TariffAmounts plain = startingSet(), indexed = startingSet();
                const bool a = lookupStationFares(db_, plain, from, to, train);
                const bool b = lookupStationFares(db_, indexed, from, to, train, index);
                ASSERT_EQ(a, b) << from << " " << to << " " << train;
                ASSERT_TRUE(same(plain, indexed)) << from << " " << to << " " << train;
                found += a;
            }
    EXPECT_GT(found, 0); // the tables are not all empty
}

TEST_P(FareTableIndexAgainstScan, RuleFaresFillFromTheSameRecordsInTheSameOrder) {
    FareTableIndex index;
    int found = 0;
    // The days are 8, 11, and so on to 29: the first lies before any rule can start, the last is
    // the latest day on which one can end.
    for (int day = 8; day <= 31; day += 3)
        for (const std::string& from : stationTexts())
            for (const std::string& to : stationTexts())
                for (const char* train : {"00000", "00001", "00002", "00003"}) {
                    const sys_days origin = sys_days{year{2026} / December / day};
                    TariffAmounts plain = startingSet(), indexed = startingSet();
                    const bool a = lookupRuleFares(db_, plain, from, to, train, origin);
                    // Both sets start with the same leftovers, so filling an amount from a
                    // different record, or in a different order, shows in the comparison below.
                    const bool b = lookupRuleFares(db_, indexed, from, to, train, origin, index);
                    ASSERT_EQ(a, b) << from << " " << to << " " << train << " day " << day;
                    ASSERT_TRUE(same(plain, indexed)) << from << " " << to << " " << train << " day " << day;
                    found += a;
                }
    EXPECT_GT(found, 0);
}

// One index serves one store: handed another, or the same one loaded again, it starts over.
TEST_P(FareTableIndexAgainstScan, AnIndexFollowsTheStoreItIsGiven) {
    FareTableIndex index;
    data::TimetableDb empty;
    TariffAmounts s;
    // The index first meets a store without records; agree() then hands it the filled one, so an
    // index that kept its first state would find nothing.
    EXPECT_FALSE(lookupStationFares(empty, s, "0000", "0001", "00000", index));
    // ASSERT macros return from the enclosing function, which must return void. Here that is the
    // lambda, so a failure ends this comparison but not the test.
    auto agree = [&] {
        for (const std::string& from : stationTexts())
            for (const std::string& to : stationTexts()) {
                TariffAmounts plain, indexed;
                ASSERT_EQ(lookupStationFares(db_, plain, from, to, "00001"),
                          lookupStationFares(db_, indexed, from, to, "00001", index));
                ASSERT_TRUE(same(plain, indexed));
            }
    };
    agree();

    KeluImage other; // every station departs with the one fare 0 -> 1 on train 1
    addStationFare(other, 1, 1, TableAmounts{1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (int st = 0; st < kStations; ++st) {
        std::string& r = other.add(Table::Stations);
        putNumber(r, data::StationsLayout::stationFaresFirst, 0);
        putNumber(r, data::StationsLayout::stationFaresLast, 0);
    }
    // The same store object gets new contents, so the index cannot rely on the object's address to
    // notice the change.
    other.loadInto(db_);
    agree();
    ASSERT_TRUE(lookupStationFares(db_, s, "0003", "0001", "00001", index));
    // The eighth of the nine amounts is second class. Station 3 reaches the record only through
    // its new range 0..0, so an 8 shows that the reloaded tables were read.
    EXPECT_EQ(s.secondClass, 8);
}

// The upper limit is exclusive: seeds 1 to 12, each running all three tests.
INSTANTIATE_TEST_SUITE_P(Seeds, FareTableIndexAgainstScan, ::testing::Range(1u, 13u));

} // namespace
} // namespace mocheng::fare::testing
