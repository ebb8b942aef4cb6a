#pragma once
// The one set of date rules: whole calendar days on std::chrono::sys_days, read from and
// written as the texts the data file, its sources and the command line use.
//
//   compact  yyyymmdd     dates of the data file and of the fare tables
//   dotted   yyyy.mm.dd   dates in remarks
//   iso      yyyy-mm-dd   sources and the command line

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace mocheng::base {

using Day = std::chrono::sys_days;

// Exactly eight digits naming a calendar date.
std::optional<Day> parseCompactDate(std::string_view yyyymmdd);
// Exactly "yyyy-mm-dd", digits where the digits go, naming a calendar date.
std::optional<Day> parseIsoDate(std::string_view text);
// The running-day rules' reading of a data-file date: the first eight characters are
// digits, the month 1..12 and the day 1..31; a day past the end of its month runs on
// into the next one (20270231 is 3 March 2027), as the day arithmetic of the rules does.
std::optional<Day> parseRuleDate(std::string_view yyyymmdd);
// The same for the number yyyymmdd of eight digits already read (0 to 99999999).
std::optional<Day> ruleDateOf(int yyyymmdd);

// A date written without allocating.
class DateText {
public:
    std::string_view view() const { return {chars_, size_}; }
    operator std::string_view() const { return view(); }

private:
    friend DateText writeDate(Day d, char separator);
    char chars_[16]{};
    std::size_t size_ = 0;
};

// "%04d%02u%02u" with `separator` between the parts when it is not '\0'.
DateText writeDate(Day d, char separator);
inline DateText compactDate(Day d) { return writeDate(d, '\0'); }
inline DateText dottedDate(Day d) { return writeDate(d, '.'); }
inline DateText isoDate(Day d) { return writeDate(d, '-'); }

// The six-digit year-and-month number "%Y%m" of a date.
int yearMonthNumber(Day d);

inline long long daysBetween(Day from, Day to) { return (to - from).count(); }

} // namespace mocheng::base
