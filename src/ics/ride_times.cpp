#include "ics/ride_times.h"

#include "data/record.h"
#include "query/row_text.h"

#include <string>
#include <string_view>

namespace mocheng::ics {
namespace {

constexpr int kDay = 24 * 60;

bool twoDigits(std::string_view s, int& v) {
    if (s.size() != 2 || s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
    v = (s[0] - '0') * 10 + (s[1] - '0');
    return true;
}

// "HH:MM" with hours below `hourLimit`.
std::optional<int> clockMinutes(std::string_view t, int hourLimit) {
    int h = 0, m = 0;
    if (t.size() != 5 || t[2] != ':' || !twoDigits(t.substr(0, 2), h) || !twoDigits(t.substr(3), m))
        return std::nullopt;
    if (h >= hourLimit || m > 59) return std::nullopt;
    return h * 60 + m;
}

} // namespace

std::optional<RideTimes> rideTimes(const query::ResultRow& row, std::chrono::sys_days travelDate) {
    std::string text;
    query::writeTime(text, row.departTime);
    const std::optional<int> depart = clockMinutes(text, 24);
    query::writeTime(text, row.arriveTime);
    const std::optional<int> arrive = clockMinutes(text, 24);
    if (!depart || !arrive) return std::nullopt;

    long long days = data::toNumber(row.toDay) - data::toNumber(row.fromDay);
    if (days < 0) days = 0;
    long long end = days * kDay + *arrive;
    // Day numbers that do not move on past a clock going back: the next day.
    while (end < *depart) end += kDay;
    // A stop reached before midnight and left after it carries the day of its departure;
    // the journey time (two-digit hours) then tells that the arrival was a day earlier.
    query::writeDuration(text, row.durationMinutes);
    if (const std::optional<int> duration = clockMinutes(text, 100)) {
        const long long hundredHours = 100 * 60;
        const long long elapsed = end - *depart;
        if (elapsed >= kDay && elapsed % hundredHours != *duration && (elapsed - kDay) % hundredHours == *duration)
            end -= kDay;
    }
    RideTimes t;
    t.start = {travelDate, *depart};
    t.end = {travelDate + std::chrono::days{end / kDay}, static_cast<int>(end % kDay)};
    return t;
}

} // namespace mocheng::ics
