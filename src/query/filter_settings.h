#pragma once
// The filters of the result list, with their initial states (the query page's checkboxes).

namespace mocheng::query {

enum class Filter {
    OriginOnly,       // 始发车
    TerminalOnly,     // 终到车
    Ordinary,         // 普通
    RunningOnly,      // 仅显示开行
    ExactNames,       // 精确站名
    Up,               // 上行
    Down,             // 下行
    RemoveDuplicates, // 去除重复车
    MultipleUnit,     // 动车
    HighSpeed,        // 高铁
    Temporary,        // 临客 (hidden)
    Regular,          // 固定列车 (hidden)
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
