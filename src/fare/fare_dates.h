#pragma once
// Dates of the fare tables: eight-digit yyyymmdd texts, compared as text, and whole days
// between them.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace mocheng::fare {

// The day on which the train left its first station: the travel date moved back by the
// departure stop's day number.
std::chrono::sys_days originDate(std::chrono::year_month_day travelDate, std::string_view dayOffset);

// "%Y%m%d" of a date.
std::string dateText(std::chrono::sys_days date);

// An eight-digit date text as a day; nullopt when it is no calendar date.
std::optional<std::chrono::sys_days> parseDateText(std::string_view text);

} // namespace mocheng::fare
