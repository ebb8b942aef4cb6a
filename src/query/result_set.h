#pragma once
// The query page's rows: a growable array of result rows that lives as long as the page.
// A query fills rows from index 0 up; slots above lastRowIndex keep the data of earlier
// queries (and their strings' capacity) and are never read.

#include "query/result_row.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace mocheng::query {

class ResultSet {
public:
    static constexpr int kInitialSlots = 3000;

    // The 3000 slots are there from the start; each is made (an empty row) when a query
    // first reaches it, into storage reserved for all of them, so that a program that asks
    // one question does not build and free 3000 rows, and rows never move below 3000.
    ResultSet() { rows_.reserve(kInitialSlots); }

    // Before every search: no rows belong to the current query. Rows are not cleared.
    void reset() {
        lastRowIndex_ = -1;
        ++generation_;
    }

    // The next slot of the current query; one empty slot is appended when none is left.
    int nextRow() {
        ++lastRowIndex_;
        if (lastRowIndex_ >= static_cast<int>(rows_.size())) rows_.emplace_back();
        slots_ = std::max(slots_, lastRowIndex_ + 1);
        return lastRowIndex_;
    }

    // 0 <= i <= lastRowIndex().
    ResultRow& row(int i) { return rows_[static_cast<std::size_t>(i)]; }
    const ResultRow& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }

    int lastRowIndex() const { return lastRowIndex_; }
    int count() const { return lastRowIndex_ + 1; }
    int rowCapacity() const { return slots_; }

    // The page's initialisation makes slot 0 (an empty row, never shown) the only row.
    void setLastRowIndex(int i) {
        if (i >= -1 && i < rowCapacity()) {
            if (i >= static_cast<int>(rows_.size())) rows_.resize(static_cast<std::size_t>(i) + 1);
            lastRowIndex_ = i;
        }
        ++generation_;
    }

    // Changes whenever the rows start over, so that indexes over them know to rebuild.
    std::uint64_t generation() const { return generation_; }

private:
    std::vector<ResultRow> rows_; // the slots made so far
    int slots_ = kInitialSlots;
    int lastRowIndex_ = -1;
    std::uint64_t generation_ = 0;
};

} // namespace mocheng::query
