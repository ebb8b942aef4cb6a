/*
 * Linear probing over the slot array: add and find start at the key's home slot and step forward,
 * wrapping at the end, until they meet the key or an empty slot. Single keys are never removed, so
 * an empty slot proves a key absent. add calls grow before it probes, which keeps empty slots for
 * both loops to stop at.
 */
#include "query/row_groups.h"

namespace mocheng::query {

void RowGroups::clear() {
    if (filled_.empty()) return;
    // A small query in a table grown by a large one empties only its own slots.
    if (filled_.size() * 4 < slots_.size()) {
        for (const std::size_t i : filled_) slots_[i] = Slot{};
    } else {
        for (Slot& s : slots_) s = Slot{};
    }
    for (std::size_t g = 0; g < spillsUsed_; ++g) spills_[g].clear();
    filled_.clear();
    spillsUsed_ = 0;
}

std::size_t RowGroups::home(std::uint64_t key) const {
    // Fold the high bits in so that the mask sees all of them.
    const std::uint64_t h = (key ^ (key >> 29)) * 0x9e3779b97f4a7c15ull;
    return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
}

void RowGroups::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    filled_.clear();
    for (const Slot& s : old) {
        if (s.first < 0) continue;
        std::size_t i = home(s.key);
        while (slots_[i].first >= 0) i = (i + 1) & (slots_.size() - 1);
        // The slot takes its spill index along, so the group's vector stays where it is.
        slots_[i] = s;
        filled_.push_back(i);
    }
}

void RowGroups::add(std::uint64_t key, int row) {
    if (row < 0) return; // -1 marks an empty slot
    // Counts the row as if it opened a new group. The first add grows 0 slots to 1024; with 512
    // groups held, the next add doubles them, as 513 * 2 > 1024.
    if ((filled_.size() + 1) * 2 > slots_.size()) grow();
    std::size_t i = home(key);
    while (slots_[i].first >= 0) {
        Slot& s = slots_[i];
        if (s.key == key) {
            if (s.spill < 0) {
                if (spillsUsed_ == spills_.size()) spills_.emplace_back();
                s.spill = static_cast<int>(spillsUsed_++);
                // The first row is copied in ahead of the new one, so find can return the whole
                // group as one span.
                spills_[static_cast<std::size_t>(s.spill)].push_back(s.first);
            }
            spills_[static_cast<std::size_t>(s.spill)].push_back(row);
            return;
        }
        i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = Slot{key, row, -1};
    filled_.push_back(i);
}

std::span<const int> RowGroups::find(std::uint64_t key) const {
    if (slots_.empty()) return {};
    for (std::size_t i = home(key); slots_[i].first >= 0; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (s.key != key) continue;
        if (s.spill >= 0) return spills_[static_cast<std::size_t>(s.spill)];
        return std::span<const int>(&s.first, 1);
    }
    return {};
}

} // namespace mocheng::query
