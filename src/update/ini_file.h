#pragma once
// A small reader for INI texts with the lookup rules of the Windows profile functions:
// section and key names compare without regard to ASCII case, blanks around names and
// values are dropped, a missing integer key reads as the caller's default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::update {

class IniFile {
public:
    IniFile() = default;

    // Parses the whole text; never fails. Lines that are neither a "[section]" header nor
    // a "key=value" pair, and pairs before the first header, are ignored. Sections that
    // repeat (in any case) form one section; the first occurrence of a key wins.
    static IniFile parse(std::string_view text);

    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    // The value, or empty when the key is missing.
    std::string_view text(std::string_view section, std::string_view key) const;

    // The value converted leniently (leading blanks skipped, digits up to the first
    // non-digit, no digits gives 0); `missing` when the key is absent.
    int integer(std::string_view section, std::string_view key, int missing) const;

private:
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries_;
};

// Lenient decimal conversion of a version text ("331", "20261218"); saturates at INT_MAX.
int leadingNumber(std::string_view text);

} // namespace mocheng::update
