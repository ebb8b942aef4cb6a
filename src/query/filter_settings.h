#pragma once
// The filter checkboxes of the query page, by their control ids, with their initial states.

namespace mocheng::query {

enum class Filter : int {
    OriginOnly = 1010,       // 始发车
    TerminalOnly = 1011,     // 终到车
    Ordinary = 1012,         // 普通
    RunningOnly = 1013,      // 仅显示开行
    ExactNames = 1014,       // 精确站名
    Up = 1018,               // 上行
    Down = 1025,             // 下行
    RemoveDuplicates = 1027, // 去除重复车
    MultipleUnit = 1033,     // 动车
    HighSpeed = 1034,        // 高铁
    Temporary = 1035,        // 临客 (hidden)
    Regular = 1037,          // 固定列车 (hidden)
};

struct FilterSettings {
    bool originOnly = false;
    bool terminalOnly = false;
    bool ordinary = false;
    bool runningOnly = false;
    bool exactNames = false;
    bool up = true;
    bool down = true;
    bool removeDuplicates = true;
    bool multipleUnit = false;
    bool highSpeed = false;
    bool temporary = true;
    bool regular = true;

    bool& operator[](Filter f) {
        switch (f) {
        case Filter::OriginOnly: return originOnly;
        case Filter::TerminalOnly: return terminalOnly;
        case Filter::Ordinary: return ordinary;
        case Filter::RunningOnly: return runningOnly;
        case Filter::ExactNames: return exactNames;
        case Filter::Up: return up;
        case Filter::Down: return down;
        case Filter::RemoveDuplicates: return removeDuplicates;
        case Filter::MultipleUnit: return multipleUnit;
        case Filter::HighSpeed: return highSpeed;
        case Filter::Temporary: return temporary;
        case Filter::Regular: return regular;
        }
        return regular; // not reached: every enumerator is listed
    }
    bool operator[](Filter f) const { return const_cast<FilterSettings&>(*this)[f]; }
};

} // namespace mocheng::query
