#pragma once
// Whole calendar days for the running-day rules. Dates of the data file are eight digits
// yyyymmdd, compared as text; arithmetic on them is done on std::chrono::sys_days, so a
// day is always a day whatever the local clock does. The rules are those of base/dates.h.

#include "base/dates.h"

#include <string>
#include <string_view>

namespace mocheng::query {

using base::compactDate;
using base::DateText;
using base::Day;
using base::daysBetween;
using base::dottedDate;
using base::parseRuleDate;
using base::yearMonthNumber;

// A date text "yyyymmdd" written dotted by slicing, as the remarks show validity dates.
void appendDotted(std::string& out, std::string_view yyyymmdd);

} // namespace mocheng::query
