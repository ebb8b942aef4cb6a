/*
 * Slices an eight-digit date text into a dotted one: 20240105 is appended as 2024.01.05.
 */
#include "query/calendar.h"

#include "data/record.h"

namespace mocheng::query {

void appendDotted(std::string& out, std::string_view s) {
    out += data::field(s, {0, 4});
    out += '.';
    out += data::field(s, {4, 2});
    out += '.';
    out += data::field(s, {6, 2});
}

} // namespace mocheng::query
