#pragma once
// What the list's typed comparison (ResultTable::compareCells) reads of a text, worked out
// once per sorted cell: its kind, the number and the date it reads as, its first eight
// bytes and its length. A key is made from the text, or from the row's numbers where they
// give the same key without writing the text (cellKey, display_columns.h).

#include <cstdint>
#include <string_view>

namespace mocheng::query {

struct SortKey {
    enum class Kind : std::uint8_t { Number, Date, Text };
    Kind kind = Kind::Text; // what the text is, so how it compares when it comes first
    // Whether the text is a clock's "HH:MM" (two digits, ":", minutes below 60: a time, a
    // duration). Such texts compare as their bytes, which order as `rank`, HH * 60 + MM.
    bool ranked = false;
    std::uint32_t size = 0; // the text's length in bytes
    std::uint32_t rank = 0;
    long long number = 0;     // the text read as an integer (compared when the first is a number)
    long long date = 0;       // year, month, day read at the date's places, packed in that order
    std::uint64_t prefix = 0; // the first eight bytes, big-endian, zero-padded
    // The text itself. A key made from a row's numbers holds it only when it is longer
    // than eight bytes; a shorter text is its prefix and its size.
    std::string_view text;

    // The first eight bytes of `s`, big-endian, zero-padded.
    static constexpr std::uint64_t prefixOf(std::string_view s) {
        std::uint64_t p = 0;
        for (std::size_t i = 0; i < 8; ++i) p = p << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
        return p;
    }
    // The key of a text, all but its date, which the sort reads only where a date comes
    // first (result_table.cpp).
    static SortKey ofText(std::string_view s);
    // The key of a text that is all in its prefix (at most eight bytes).
    static constexpr SortKey ofShort(Kind kind, std::string_view s, long long number) {
        SortKey k;
        k.kind = kind;
        k.size = static_cast<std::uint32_t>(s.size());
        k.number = number;
        k.prefix = prefixOf(s);
        return k;
    }
    // The key of "HH:MM" from its four digits, each 0..9, the third below 6.
    static constexpr SortKey ofClock(int h0, int h1, int m0, int m1) {
        SortKey k;
        k.kind = Kind::Text;
        k.ranked = true;
        k.size = 5;
        k.rank = static_cast<std::uint32_t>((h0 * 10 + h1) * 60 + m0 * 10 + m1);
        k.number = h0 * 10 + h1; // the text reads as its hours, up to the ":"
        k.prefix = std::uint64_t('0' + h0) << 56 | std::uint64_t('0' + h1) << 48 | std::uint64_t(':') << 40 |
                   std::uint64_t('0' + m0) << 32 | std::uint64_t('0' + m1) << 24;
        return k;
    }
    // The key of an empty text: a number, 0.
    static constexpr SortKey empty() { return ofShort(Kind::Number, {}, 0); }
};

} // namespace mocheng::query
