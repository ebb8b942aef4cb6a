/*
 * Converts between calendar days and their digit texts. The compact and ISO parsers check the
 * shape first, then share a strict calendar test, while the rule-date pair checks only the ranges
 * of month and day and lets the day run on. Refusals come back as nullopt, and the writers go
 * through one formatter that fills a fixed buffer.
 */
#include "base/dates.h"

#include "base/text_rules.h"

#include <algorithm>
#include <cstdio>

namespace mocheng::base {
namespace {

using namespace std::chrono;

// The value of a run of ASCII digits (already checked).
int digitsValue(std::string_view s) {
    // There is no overflow check: callers pass at most eight digits, and 99999999 fits a 32-bit
    // int.
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

std::optional<Day> calendarDate(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day ymd{year{y}, month{unsigned(m)}, day{unsigned(d)}};
    // The range test above lets 2027-02-29 through; ok() knows the length of the month and refuses
    // it.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

} // namespace

std::optional<Day> parseCompactDate(std::string_view s) {
    if (s.size() != 8 || !isAllDigits(s)) return std::nullopt;
    return calendarDate(digitsValue(s.substr(0, 4)), digitsValue(s.substr(4, 2)), digitsValue(s.substr(6, 2)));
}

std::optional<Day> parseIsoDate(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    const std::string_view y = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
    // Testing each part for digits also refuses signs and spaces, as in "2027-+1-05".
    if (!isAllDigits(y) || !isAllDigits(m) || !isAllDigits(d)) return std::nullopt;
    return calendarDate(digitsValue(y), digitsValue(m), digitsValue(d));
}

std::optional<Day> parseRuleDate(std::string_view s) {
    if (s.size() < 8 || !isAllDigits(s.substr(0, 8))) return std::nullopt;
    return ruleDateOf(digitsValue(s.substr(0, 8)));
}

std::optional<Day> ruleDateOf(int yyyymmdd) {
    const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // Counting from the first of the month never forms an invalid date: 20260431 is 1 April plus
    // 30 days, 1 May 2026.
    return sys_days{year{y} / month{unsigned(m)} / 1} + days{d - 1};
}

DateText writeDate(Day day, char separator) {
    DateText t;
    const year_month_day ymd{day};
    const int y = int(ymd.year());
    const unsigned m = unsigned(ymd.month()), d = unsigned(ymd.day());
    char* out = t.chars_;
    if (y < 0 || y > 9999) {
        // Outside the years of any timetable: snprintf, which writes the sign and every digit.
        const int n = separator ? std::snprintf(out, sizeof t.chars_, "%04d%c%02u%c%02u", y, separator, m, separator, d)
                                : std::snprintf(out, sizeof t.chars_, "%04d%02u%02u", y, m, d);
        // snprintf returns the length it wanted, so the size is capped at the 15 characters that
        // fit before the terminator.
        t.size_ = n > 0 ? std::min(static_cast<std::size_t>(n), sizeof t.chars_ - 1) : 0;
        return t;
    }
    // By hand for the others: every row dates its train.
    std::size_t n = 0;
    // 2026 gives 2, 0, 2, 6; a year below 1000 keeps its leading zeros.
    for (const int v : {y / 1000, y / 100 % 10, y / 10 % 10, y % 10}) out[n++] = char('0' + v);
    if (separator) out[n++] = separator;
    out[n++] = char('0' + m / 10);
    out[n++] = char('0' + m % 10);
    if (separator) out[n++] = separator;
    out[n++] = char('0' + d / 10);
    out[n++] = char('0' + d % 10);
    t.size_ = n;
    return t;
}

int yearMonthNumber(Day d) {
    const year_month_day ymd{d};
    // December 2026 gives 2026 * 100 + 12 = 202612, so the numbers sort by date for years from 0
    // on.
    return int(ymd.year()) * 100 + static_cast<int>(unsigned(ymd.month()));
}

} // namespace mocheng::base
