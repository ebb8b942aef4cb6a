#pragma once
// Row numbers (0 and up) grouped by a 64-bit key, for the lookups every new row makes among the rows
// before it (the version pairing, the duplicate test). Open addressing over a flat slot
// array, and groups whose vectors keep their capacity: once warm, a query adds its rows
// without a heap allocation, where a node-based map took one or two per row.

#include <cstdint>
#include <span>
#include <vector>

namespace mocheng::query {

class RowGroups {
public:
    // Forgets every group; the storage stays for the next query.
    void clear();
    // Appends `row` to the group of `key`; a group lists its rows in the order added.
    void add(std::uint64_t key, int row);
    // The rows added under `key`, empty when none; valid until the next add or clear.
    std::span<const int> find(std::uint64_t key) const;

private:
    // Most groups hold one row, kept in the slot itself; a second row moves the group to
    // a spill vector.
    struct Slot {
        std::uint64_t key = 0;
        int first = -1; // -1: an empty slot
        int spill = -1; // -1: the group is `first` alone
    };
    std::size_t home(std::uint64_t key) const;
    void grow();

    std::vector<Slot> slots_;              // a power of two, at most half full
    std::vector<std::size_t> filled_;      // the slots in use
    std::vector<std::vector<int>> spills_; // spills_[0..spillsUsed_-1] are in use
    std::size_t spillsUsed_ = 0;
};

} // namespace mocheng::query
