#pragma once
// Whole calendar days for the running-day rules. Dates of the data file are eight digits
// yyyymmdd, compared as text; arithmetic on them is done on std::chrono::sys_days, so a
// day is always a day whatever the local clock does.

#include <chrono>
#include <optional>
#include <string_view>

namespace mocheng::query {

using Day = std::chrono::sys_days;

// Eight digits yyyymmdd with a month of 1..12 and a day of 1..31 (a day past the end of
// its month runs on into the next one); nullopt for anything else.
std::optional<Day> parseDate(std::string_view yyyymmdd);

// A date written as "%Y%m%d" (compact) or "YYYY.MM.DD" (dotted), without allocating.
class DateText {
public:
    std::string_view view() const { return {chars_, size_}; }
    operator std::string_view() const { return view(); }

private:
    friend DateText compactDate(Day d);
    friend DateText dottedDate(Day d);
    char chars_[16]{};
    std::size_t size_ = 0;
};

DateText compactDate(Day d);
DateText dottedDate(Day d);

// The six-digit year-and-month number "%Y%m" of a date.
int yearMonthNumber(Day d);

inline long long daysBetween(Day from, Day to) { return (to - from).count(); }

// A date text "yyyymmdd" written dotted by slicing, as the remarks show validity dates.
void appendDotted(std::string& out, std::string_view yyyymmdd);

} // namespace mocheng::query
