#pragma once
// The one writer of kelu.dll images for tests that build a data file in code: records are
// blank-padded to their width and filled field by field through the layout tables; the
// image is the header of table lengths and data version, then every table in order.
// (The loader tests keep an image written by hand, to check this writer.)

#include "data/record_layout.h"
#include "data/timetable_db.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::testing {

class ImageWriter {
public:
    ImageWriter() = default;
    explicit ImageWriter(int dataVersion) : dataVersion_(dataVersion) {}

    // A new blank record at the end of `table`; fill it with put()/putNumber().
    std::string& add(data::Table table);
    // Appends a record already written (its width is the caller's affair).
    void append(data::Table table, std::string record);
    // The index the next record of `table` will get.
    int nextIndex(data::Table table) const;

    std::string bytes() const;
    // Loads the image into `db` and fails the test on a load error.
    void loadInto(data::TimetableDb& db) const;

private:
    int dataVersion_ = 20261218;
    std::array<std::vector<std::string>, data::kTableCount> tables_;
};

// A record of `table` holding blanks only.
std::string blankRecord(data::Table table);
// Writes `value` into the field, cut to its width and blank-padded on the right (on the
// left with `rightAlign`).
void put(std::string& record, data::Field f, std::string_view value, bool rightAlign = false);
// A number as "%0*lld" of `width` digits (a minus sign first when negative).
std::string digits(long long value, int width);
// Writes a number right-aligned with leading zeros, as the index and amount fields are.
void putNumber(std::string& record, data::Field f, long long value);

} // namespace mocheng::testing
