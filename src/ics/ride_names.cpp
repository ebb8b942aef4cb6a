// The names of a ride's entry, apart from the calendar writer: the desktop program offers
// the file name before it loads the writer (and libical) as a module.

#include "ics/ride_calendar.h"
#include "query/row_text.h"

#include "text/gb2312.h"

namespace mocheng::ics {
namespace {

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::string shownTrainNumber(const query::ResultRow& row) {
    std::string scratch;
    const std::string_view number = query::trainNumberText(row, scratch);
    return text::toUtf8(trimmed(number.empty() ? row.stopTrainNumber : number));
}

std::string rideFileName(const query::ResultRow& row) {
    std::string name = shownTrainNumber(row);
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return (name.empty() ? std::string("train") : name) + ".ics";
}

} // namespace mocheng::ics
