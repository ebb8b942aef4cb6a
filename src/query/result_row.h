#pragma once
// One train segment of a result: from one stop of a train to a later stop of the same
// train. Rows keep everything later steps need (filters, colours, detail, fares, export),
// so a list refresh looks nothing up again. All texts are GB2312. The ends, the distance
// and the fares are the fare engine's part of the row.

#include "fare/fare_row.h"

#include <string>

namespace mocheng::query {

struct ResultRow : fare::FareRow {
    std::string fullTrainNumber; // hidden column 全车次
    std::string trainNumber;     // 车次
    std::string stopTrainNumber; // number borne at the departure stop
    std::string route;           // 始发-终到
    std::string trainClass;      // 列车等级 (the stop number in the all-fares list)
    std::string departTime;      // 发时 HH:MM
    std::string arriveTime;      // 到时 HH:MM
    std::string duration;        // 历时 HH:MM
    std::string originStation;
    std::string terminalStation;
    std::string trainIndex; // five-digit text of the departure stop
    std::string sortKey;    // hidden column 排序
    int highlight = 0;      // 1: drawn in blue
    int runStatus = 0;      // 0 not valid, 1 runs, 2 starts later, 3 not by cycle, 4 suspended
    std::string remark;     // 备注
    std::string validFrom;
    std::string validTo;
    std::string dayRuleFirst;
    std::string dayRuleLast;
    std::string fromDay;
    std::string toDay;
};

} // namespace mocheng::query
