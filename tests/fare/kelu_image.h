#pragma once
// Builds small kelu.dll images in memory for the fare tests: records are written field by
// field through the layout tables and blank-padded to their width.

#include "data/record_layout.h"
#include "data/timetable_db.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::fare::testing {

class KeluImage {
public:
    // A new blank record at the end of `table`; fill it with put()/putNumber().
    std::string& add(data::Table table);
    // The index the next record of `table` will get.
    int nextIndex(data::Table table) const;

    // The whole image: header of table lengths and data version, then the records.
    std::string bytes() const;
    // Loads the image into `db` and fails the test on a load error.
    void loadInto(data::TimetableDb& db) const;

private:
    std::array<std::vector<std::string>, data::kTableCount> tables_;
};

// Writes `value` left-aligned into the field, blank-padded or cut to its width.
void put(std::string& record, data::Field f, std::string_view value);
// Writes a number right-aligned with leading zeros, as the index and amount fields are.
void putNumber(std::string& record, data::Field f, long long value);
// A number as a zero-padded text of `width` digits.
std::string digits(long long value, int width);

} // namespace mocheng::fare::testing
