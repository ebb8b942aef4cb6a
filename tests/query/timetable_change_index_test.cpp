// The timetable-change step given the rows of the train number by an index, and the
// version pairing given the rows next to a twin, against the scans of the whole result set
// they replace, on seeded random sets: the same answers and the same remarks.

#include "query/calendar.h"
#include "query/result_set.h"
#include "query/running_days.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace mocheng::query {
namespace {

class TimetableChangeIndex : public ::testing::TestWithParam<unsigned> {};

TEST_P(TimetableChangeIndex, FindsTheSameEarlierVersionAsTheScan) {
    std::mt19937 rnd(GetParam());
    // "" stands for a number the all-fares list cleared.
    const char* const numbers[] = {"G1", "G2", "K3", "K3A", ""};
    ResultSet set;
    set.reset();
    const int rows = 20 + static_cast<int>(rnd() % 200);
    for (int i = 0; i < rows; ++i) {
        ResultRow& r = set.row(set.nextRow());
        r = ResultRow{};
        r.shownNumber = numbers[rnd() % 5];
        if (r.shownNumber.empty()) r.listNumber = 2;
        r.runStatus = static_cast<int>(rnd() % 5);
        r.validFrom = rnd() % 2 ? "20270110" : "20270301";
        r.remark.kind = RowRemark::Kind::ResumesOn; // a remark of its own per row
        r.remark.date = Day{std::chrono::days{i}};
    }
    int resolved = 0;
    for (int i = 0; i <= set.lastRowIndex(); ++i) {
        if (set.row(i).runStatus != 2) continue;
        ResultSet scanned = set, indexed = set;
        std::map<std::uint64_t, std::vector<int>> byNumber;
        for (int j = 0; j <= indexed.lastRowIndex(); ++j) byNumber[trainNumberKey(indexed.row(j))].push_back(j);
        const ResultRow row = set.row(i);
        const bool a = resolveTimetableChange(scanned, row);
        const bool b = resolveTimetableChange(indexed, row, byNumber[trainNumberKey(row)]);
        ASSERT_EQ(a, b) << "row " << i;
        for (int j = 0; j <= set.lastRowIndex(); ++j)
            ASSERT_TRUE(scanned.row(j).remark == indexed.row(j).remark) << "row " << i << ", remark of row " << j;
        resolved += !a;
    }
    EXPECT_GT(resolved, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TimetableChangeIndex, ::testing::Range(1u, 11u));

// The pairing given only the rows next to a twin, against the scan of the whole set: rows
// of few numbers, routes, stations and records, so that twins, rows of one record that
// calls twice, and versions far apart all occur.
class PairingIndex : public ::testing::TestWithParam<unsigned> {};

TEST_P(PairingIndex, RowsWithoutATwinBesideThemChangeNoVerdict) {
    std::mt19937 rnd(GetParam());
    const char* const numbers[] = {"K3", "K3A", "K5"};
    const char* const stations[] = {"A", "B"};
    const char* const records[] = {"00001", "00002", "00003"};
    ResultSet set;
    set.reset();
    const int rows = 20 + static_cast<int>(rnd() % 40);
    for (int i = 0; i < rows; ++i) {
        ResultRow& r = set.row(set.nextRow());
        r = ResultRow{};
        r.shownNumber = numbers[rnd() % 2];
        r.fullTrainNumber = numbers[rnd() % 3];
        r.originStation = stations[rnd() % 2];
        r.terminalStation = "C";
        r.fromStation = stations[rnd() % 2];
        r.toStation = "C";
        r.trainIndex = records[rnd() % 3];
        r.runStatus = static_cast<int>(rnd() % 5);
        r.remark.kind = RowRemark::Kind::NotDaily;
        if (i > 0 && rnd() % 3 == 0) { // another version of the row before
            const ResultRow& p = set.row(i - 1);
            r.shownNumber = p.shownNumber;
            r.originStation = p.originStation;
            r.fromStation = p.fromStation;
            r.trainIndex = p.trainIndex == records[0] ? records[1] : records[0];
        }
    }
    std::vector<int> paired;
    for (int j = 0; j <= set.lastRowIndex(); ++j)
        if (twinsAt(set, j) || twinsAt(set, j + 1)) paired.push_back(j);
    for (int i = 0; i <= set.lastRowIndex(); ++i) {
        ResultRow scanned = set.row(i);
        const bool kept = pairVersions(set, scanned);
        const PairingVerdict v = judgeVersions(set, set.row(i), paired);
        ASSERT_EQ(v.kept, kept) << "row " << i;
        if (kept) {
            ASSERT_EQ(v.remarkCleared, scanned.remark.kind == RowRemark::Kind::None) << "row " << i;
        }
    }
    EXPECT_FALSE(paired.empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PairingIndex, ::testing::Range(1u, 21u));

} // namespace
} // namespace mocheng::query
