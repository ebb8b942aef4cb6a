#include "query/calendar.h"

#include "data/record.h"

#include <cstdio>
#include <string>

namespace mocheng::query {

std::optional<Day> parseDate(std::string_view s) {
    if (s.size() < 8) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    const int y = data::toNumber(s.substr(0, 4));
    const int m = data::toNumber(s.substr(4, 2));
    const int d = data::toNumber(s.substr(6, 2));
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    using namespace std::chrono;
    return sys_days{year{y} / month{static_cast<unsigned>(m)} / 1} + days{d - 1};
}

namespace {

std::chrono::year_month_day civil(Day d) { return std::chrono::year_month_day{d}; }

} // namespace

DateText compactDate(Day d) {
    const auto ymd = civil(d);
    DateText t;
    const int n = std::snprintf(t.chars_, sizeof t.chars_, "%04d%02u%02u", int(ymd.year()),
                                unsigned(ymd.month()), unsigned(ymd.day()));
    t.size_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    return t;
}

DateText dottedDate(Day d) {
    const auto ymd = civil(d);
    DateText t;
    const int n = std::snprintf(t.chars_, sizeof t.chars_, "%04d.%02u.%02u", int(ymd.year()),
                                unsigned(ymd.month()), unsigned(ymd.day()));
    t.size_ = n > 0 ? static_cast<std::size_t>(n) : 0;
    return t;
}

int yearMonthNumber(Day d) {
    const auto ymd = civil(d);
    return int(ymd.year()) * 100 + static_cast<int>(unsigned(ymd.month()));
}

void appendDotted(std::string& out, std::string_view s) {
    out += data::field(s, {0, 4});
    out += '.';
    out += data::field(s, {4, 2});
    out += '.';
    out += data::field(s, {6, 2});
}

} // namespace mocheng::query
