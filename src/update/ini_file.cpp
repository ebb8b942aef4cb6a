/*
 * Reads INI text in one pass into a flat list of section, key and value copies, and answers
 * lookups by scanning that list from the front. parse() calls value() itself to drop a key already
 * stored, so duplicates follow the same case rule as lookups. text() and integer() build on
 * value(). The views returned point into the stored strings, so they last no longer than the
 * IniFile.
 */
#include "update/ini_file.h"

#include <climits>

namespace mocheng::update {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters fold: names may contain GB2312 bytes, which must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// The profile functions drop one pair of matching quotes around a value.
std::string_view unquote(std::string_view v) {
    // A lone quote character is shorter than two and stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // UTF-8 byte order mark
    // Unset until the first header; a header with an empty name, "[]", still counts as one.
    std::optional<std::string> section;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // For "[main]" the bracket is at 5, so 4 characters from index 1 are taken; without a
            // closing bracket the rest of the line is the name.
            section = std::string(trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            continue;
        }
        const auto eq = line.find('=');
        if (!section || eq == std::string_view::npos) continue;
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty() || ini.value(*section, key)) continue;
        ini.entries_.push_back({*section, std::string(key), std::string(unquote(trim(line.substr(eq + 1))))});
    }
    return ini;
}

std::optional<std::string_view> IniFile::value(std::string_view section, std::string_view key) const {
    for (const Entry& e : entries_)
        if (equalsNoCase(e.section, section) && equalsNoCase(e.key, key)) return std::string_view(e.value);
    return std::nullopt;
}

std::string_view IniFile::text(std::string_view section, std::string_view key) const {
    return value(section, key).value_or(std::string_view{});
}

int IniFile::integer(std::string_view section, std::string_view key, int missing) const {
    const auto v = value(section, key);
    // A key that is present with an empty value gives 0, not `missing`.
    return v ? leadingNumber(*v) : missing;
}

int leadingNumber(std::string_view text) {
    size_t i = text.find_first_not_of(kBlanks);
    if (i == std::string_view::npos) return 0;
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Checked after each digit, so n cannot overflow long long: "3000000000" stops here at its
        // tenth digit.
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(n);
}

} // namespace mocheng::update
