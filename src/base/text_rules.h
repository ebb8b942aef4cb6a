#pragma once
// The character rules every layer shares: ASCII digits and blanks, and trimming by them.
// Bytes of GB2312 characters are never digits or blanks, so the rules hold inside the
// core's texts.

#include <string>
#include <string_view>

namespace mocheng::base {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A non-empty text of ASCII digits only (what a fixed-width number field must hold).
constexpr bool isAllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// The value of a text of one to nine ASCII digits; -1 for any other text.
constexpr int digitsNumber(std::string_view s) {
    if (s.empty() || s.size() > 9) return -1;
    int value = 0;
    for (const char c : s) {
        const unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
        if (d > 9) return -1;
        value = value * 10 + static_cast<int>(d);
    }
    return value;
}

constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

constexpr std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    return s;
}

constexpr std::string_view trim(std::string_view s) { return trimLeft(trimRight(s)); }

inline std::string trimmed(std::string_view s) { return std::string(trim(s)); }

} // namespace mocheng::base
