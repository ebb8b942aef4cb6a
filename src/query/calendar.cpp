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

// "%04d%02u%02u" with `separator` between the parts when it is not '\0'. Written by hand
// for the years of any timetable (every row dates its train); snprintf for the others.
std::size_t writeDate(char* out, std::size_t room, Day d, char separator) {
    const auto ymd = civil(d);
    const int y = int(ymd.year());
    const unsigned m = unsigned(ymd.month()), day = unsigned(ymd.day());
    if (y < 0 || y > 9999 || m > 99 || day > 99) {
        const int n = separator ? std::snprintf(out, room, "%04d%c%02u%c%02u", y, separator, m, separator, day)
                                : std::snprintf(out, room, "%04d%02u%02u", y, m, day);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    std::size_t n = 0;
    for (const int v : {y / 1000, y / 100 % 10, y / 10 % 10, y % 10}) out[n++] = char('0' + v);
    if (separator) out[n++] = separator;
    out[n++] = char('0' + m / 10);
    out[n++] = char('0' + m % 10);
    if (separator) out[n++] = separator;
    out[n++] = char('0' + day / 10);
    out[n++] = char('0' + day % 10);
    return n;
}

} // namespace

DateText compactDate(Day d) {
    DateText t;
    t.size_ = writeDate(t.chars_, sizeof t.chars_, d, '\0');
    return t;
}

DateText dottedDate(Day d) {
    DateText t;
    t.size_ = writeDate(t.chars_, sizeof t.chars_, d, '.');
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
