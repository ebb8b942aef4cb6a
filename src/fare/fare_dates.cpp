/*
 * Steps back in whole days through sys_days, so month and year ends carry over.
 */
#include "fare/fare_dates.h"

#include "data/record.h"

namespace mocheng::fare {

using namespace std::chrono;

sys_days originDate(year_month_day travelDate, std::string_view dayOffset) {
    return sys_days{travelDate} - days{data::toNumber(dayOffset)};
}

} // namespace mocheng::fare
