#pragma once
// Small writers of row texts. They assign into existing strings, so a reused row slot
// keeps its capacity and an emitted row costs no allocation once the slots are warm.

#include "data/record.h"

#include <charconv>
#include <string>
#include <string_view>

namespace mocheng::query {

// "%d".
inline void writeNumber(std::string& out, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.assign(buf, r.ptr);
}

// A record time HHMM as HH:MM: its first two characters, ":", its last two.
inline void writeClock(std::string& out, std::string_view hhmm) {
    out.assign(hhmm.substr(0, 2));
    out += ':';
    out += hhmm.size() >= 2 ? hhmm.substr(hhmm.size() - 2) : hhmm;
}

// Hours and minutes each written with a "0" in front and only the last two characters
// kept: 545 minutes -> 09:05, 6000 minutes (100 hours) -> 00:00.
inline void writeDuration(std::string& out, long long minutes) {
    if (minutes >= 0) { // the hours' last two digits, ":", the minutes' two
        const long long h = minutes / 60 % 100, m = minutes % 60;
        out.resize(5);
        out[0] = char('0' + h / 10);
        out[1] = char('0' + h % 10);
        out[2] = ':';
        out[3] = char('0' + m / 10);
        out[4] = char('0' + m % 10);
        return;
    }
    auto twoDigits = [&out](long long v) {
        char buf[24];
        buf[0] = '0';
        const auto r = std::to_chars(buf + 1, buf + sizeof buf, v);
        const std::size_t n = static_cast<std::size_t>(r.ptr - buf);
        out.append(buf + (n > 2 ? n - 2 : 0), r.ptr);
    };
    out.clear();
    twoDigits(minutes / 60);
    out += ':';
    twoDigits(minutes % 60);
}

// Minutes of a journey from the departure's and the arrival's hour and minute texts and
// the two day numbers.
inline long long journeyMinutes(long long days, std::string_view depHours, std::string_view depMinutes,
                                std::string_view arrHours, std::string_view arrMinutes) {
    return (days * 24 + data::toNumber(arrHours) - data::toNumber(depHours)) * 60 + data::toNumber(arrMinutes) -
           data::toNumber(depMinutes);
}

} // namespace mocheng::query
