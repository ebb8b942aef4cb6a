#pragma once
// Checks shared by the targets: views into the store stay inside it, texts are UTF-8.

#include "data/timetable_db.h"
#include "targets.h"

#include <string_view>

namespace mocheng::fuzz {

// Empty, or lying wholly inside the loaded file image.
inline bool insideImage(const data::TimetableDb& db, std::string_view v) {
    if (v.empty()) return true;
    const std::string_view image = db.image();
    return v.data() >= image.data() && v.data() + v.size() <= image.data() + image.size();
}

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view s);

// One line: no line feed or carriage return.
inline bool isOneLine(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

} // namespace mocheng::fuzz
