#pragma once
// Dates of the fare tables: eight-digit yyyymmdd texts (base/dates.h), compared as text.

#include <chrono>
#include <string_view>

namespace mocheng::fare {

// The day on which the train left its first station: the travel date moved back by the
// departure stop's day number.
std::chrono::sys_days originDate(std::chrono::year_month_day travelDate, std::string_view dayOffset);

} // namespace mocheng::fare
