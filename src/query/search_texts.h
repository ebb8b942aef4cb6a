#pragma once
// Texts of the station timetable, the train-number query, the transfer search, the train
// detail window and the transfer dialog, converted once from the UTF-8 sources to GB2312.

#include <array>
#include <string>

namespace mocheng::query {

struct SearchTexts {
    // Messages, shown captioned "提示".
    std::string stationEmpty;         // 车站信息为空，请输入要查询的车站
    std::string trainNumberMalformed; // 车次信息输入有误，...
    std::string noSuchTrain;          // 无此车次，...

    // The four direction characters that end the names of a city's stations.
    std::array<std::string, 4> directions; // 东 南 西 北

    // Train detail: day labels by day difference 0..9 (当天 第二天 ... 第十天).
    std::array<std::string, 10> dayLabels;
    std::string titleTrain;      // 车次:
    std::string titleDuration;   // 历时
    std::string titleSpeed;      // 时速
    std::string titleDistance;   // 全程
    std::string detailColumns;   // the detail window's column spec
    std::string transferColumns; // the transfer dialog's column spec
};

const SearchTexts& searchTexts();

} // namespace mocheng::query
