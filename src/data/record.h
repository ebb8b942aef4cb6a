#pragma once
// Reading fields out of a record text. A record may be shorter than its width (its text
// ends at a NUL), so a field past the end is cut, as a substring would be.

#include "base/text_rules.h"
#include "data/record_layout.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mocheng::data {

constexpr std::string_view field(std::string_view record, Field f) {
    if (f.offset >= record.size()) return {};
    return record.substr(f.offset, f.width);
}

// The C library's lenient decimal reading: leading blanks skipped, an optional sign, then
// digits up to the first non-digit; nothing gives 0. Saturates instead of overflowing.
constexpr long long toNumber64(std::string_view s) {
    // Digits only, too few to overflow, as nearly every number field holds: their value.
    if (!s.empty() && s.size() <= 18) {
        long long digits = 0;
        std::size_t n = 0;
        for (; n < s.size(); ++n) {
            const unsigned d = static_cast<unsigned char>(s[n]) - unsigned{'0'};
            if (d > 9) break;
            digits = digits * 10 + d;
        }
        if (n == s.size()) return digits;
    }
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (value < LLONG_MAX / 10 - 10) value = value * 10 + (s[i] - '0');
    }
    return negative ? -value : value;
}

constexpr int toNumber(std::string_view s) {
    const long long v = toNumber64(s);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

constexpr int numberField(std::string_view record, Field f) { return toNumber(field(record, f)); }

// The readers of one record's fields: a record of its table's whole width (no NUL inside)
// holds every field of the table's layout whole, so its views need no cutting; a shorter
// one is read as `field` cuts it.
struct FieldReader {
    std::string_view record;
    bool whole;
    constexpr FieldReader(std::string_view rec, Table t) : record(rec), whole(rec.size() == static_cast<std::size_t>(recordSize(t))) {}
    constexpr std::string_view operator()(Field f) const {
        return whole ? std::string_view(record.data() + f.offset, f.width) : field(record, f);
    }
    constexpr int number(Field f) const { return toNumber((*this)(f)); }
};

using base::isAllDigits;
using base::isAsciiSpace;
using base::trimLeft;
using base::trimRight;

// Whether two fields hold the same text; four bytes each (every whole station index or
// time field) compare as one word.
inline bool sameField(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() != 4) return a == b;
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, a.data(), 4);
    std::memcpy(&y, b.data(), 4);
    return x == y;
}

// One trailing full-width blank removed, as the display of station names does.
constexpr std::string_view withoutFullWidthBlank(std::string_view s) {
    if (s.size() >= 2 && s.substr(s.size() - 2) == kFullWidthBlank) s.remove_suffix(2);
    return s;
}

} // namespace mocheng::data
