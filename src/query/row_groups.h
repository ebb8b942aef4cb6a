#pragma once
// Row numbers (0 and up) grouped by a 64-bit key, for the lookups every new row makes among the rows
// before it (the version pairing, the duplicate test). Open addressing over a flat slot
// array, and groups whose vectors keep their capacity: once warm, a query adds its rows
// without a heap allocation, where a node-based map took one or two per row.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace mocheng::query {

// Mixes the bytes of `s`, eight at a time, and its length into `h`: the keys of the groups
// are made of the texts rows are matched by, and equal texts give equal keys.
inline std::uint64_t mixText(std::uint64_t h, std::string_view s) {
    constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
    const char* p = s.data();
    std::size_t n = s.size();
    h = (h ^ n) * k;
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    // The last 1 to 7 bytes, read as two pieces that may overlap.
    std::uint64_t tail = 0;
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        tail = std::uint64_t{a} << 32 | b;
    } else if (n > 0) {
        tail = std::uint64_t{static_cast<unsigned char>(p[0])} << 16 |
               std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 | static_cast<unsigned char>(p[n - 1]);
    }
    h = (h ^ tail) * k;
    return h ^ (h >> 29);
}

// The key of a text, given as its first byte and the rest where it is written as a prefix
// and a view: textKey(c, rest) == textKey(c + rest).
inline std::uint64_t textKey(char first, std::string_view rest) {
    return mixText(0xcbf29ce484222325ull + static_cast<unsigned char>(first) + 1, rest);
}
inline std::uint64_t textKey(std::string_view s) {
    return s.empty() ? mixText(0xcbf29ce484222325ull, {}) : textKey(s[0], s.substr(1));
}

class RowGroups {
public:
    // Forgets every group; the storage stays for the next query.
    void clear();
    // Appends `row` to the group of `key`; a group lists its rows in the order added.
    void add(std::uint64_t key, int row);
    // The rows added under `key`, empty when none; valid until the next add or clear.
    std::span<const int> find(std::uint64_t key) const;
    bool empty() const { return filled_.empty(); }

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
