#include "fare/fare_dates.h"

#include "data/record.h"

#include <cstdio>

namespace mocheng::fare {

using namespace std::chrono;

sys_days originDate(year_month_day travelDate, std::string_view dayOffset) {
    return sys_days{travelDate} - days{data::toNumber(dayOffset)};
}

std::string dateText(sys_days date) {
    const year_month_day ymd{date};
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month()), d = static_cast<unsigned>(ymd.day());
    char buffer[16];
    if (y < 0 || y > 9999) {
        std::snprintf(buffer, sizeof buffer, "%04d%02u%02u", y, m, d);
        return buffer;
    }
    // "%04d%02u%02u" by hand: it is written for every priced row.
    const unsigned digits[8] = {unsigned(y) / 1000, unsigned(y) / 100 % 10, unsigned(y) / 10 % 10, unsigned(y) % 10,
                                m / 10, m % 10, d / 10, d % 10};
    for (int i = 0; i < 8; ++i) buffer[i] = static_cast<char>('0' + digits[i]);
    return std::string(buffer, 8);
}

std::optional<sys_days> parseDateText(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const year_month_day ymd{year{data::toNumber(text.substr(0, 4))},
                             month{static_cast<unsigned>(data::toNumber(text.substr(4, 2)))},
                             day{static_cast<unsigned>(data::toNumber(text.substr(6, 2)))}};
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

} // namespace mocheng::fare
