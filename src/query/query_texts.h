#pragma once
// The query engine's own texts (messages, remarks, class names, the list's column spec),
// converted once from the UTF-8 sources to GB2312.

#include <array>
#include <string>
#include <string_view>

namespace mocheng::query {

struct QueryTexts {
    // Messages, shown captioned "提示".
    std::string noDepartureStation; // 无此发站！
    std::string noArrivalStation;   // 无此到站！
    std::string stationsEmpty;      // 发站或到站信息为空，...
    std::string trainNumberEmpty;   // 车次信息为空，...
    std::string stationNotGb;       // our own: a typed station has no GB2312 form
    std::string trainNumberNotGb;   // our own: likewise for a train number
    std::string stationTooShort;    // our own: a station text of less than two characters

    // Running-day remarks.
    std::string runsFrom;                // 开行
    std::string notDaily;                // 非每日开行
    std::string everyOtherDayOff;        // 隔日开，今日停
    std::string everyOtherDayOn;         // 隔日开，今日开
    std::string weekly;                  // 周
    std::string suspendedToday;          // 今日停运
    std::string timetableChange;         // 调图
    std::array<std::string, 7> weekdays; // by n mod 7: 六 日 一 二 三 四 五

    // Train classes; the first five also with the 新空 prefix.
    std::array<std::string, 5> plainClasses;  // 直达 特快 普快 普客 快速
    std::array<std::string, 5> airConClasses; // 新空直达 ...
    std::string suburban;                     // 市郊列车
    std::string intercity;                    // 城际高速
    std::string multipleUnit;                 // 动车组
    std::string highSpeed;                    // 高速动车

    std::string fullWidthBlank; // 　 (A1A1)
    std::string queryColumns;   // the result list's column spec
};

const QueryTexts& queryTexts();

// Our own message for station initials that no station has (`letters` ASCII).
std::string noStationForInitials(std::string_view letters);

} // namespace mocheng::query
