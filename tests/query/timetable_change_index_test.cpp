// The timetable-change step given the rows of the train number by an index, against the
// scan of the whole result set it replaces, on seeded random sets: the same answer and the
// same remark written into the same row.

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

} // namespace
} // namespace mocheng::query
