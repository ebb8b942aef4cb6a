/*
 * Collects blank-filled, fixed-width records per table and writes them out as one image: a header
 * with the table sizes, then the records in table order.
 */
#include "kelu_image.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace mocheng::fare::testing {

// The reference holds only until the next add() to the same table, which may move the records.
std::string& KeluImage::add(data::Table table) {
    auto& records = tables_[static_cast<int>(table)];
    records.emplace_back(static_cast<std::size_t>(data::recordSize(table)), ' ');
    return records.back();
}

int KeluImage::nextIndex(data::Table table) const {
    return static_cast<int>(tables_[static_cast<int>(table)].size());
}

std::string KeluImage::bytes() const {
    std::string image(data::kHeaderSize, '\0');
    const auto putInt32 = [&](std::size_t at, std::uint32_t v) {
        // Least significant byte first.
        for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (int t = 0; t < data::kTableCount; ++t)
        putInt32(4 * t, static_cast<std::uint32_t>(tables_[t].size() * data::kRecordSize[t]));
    putInt32(data::kDataVersionOffset, 20261218);
    for (const auto& records : tables_)
        for (const auto& r : records) image += r;
    return image;
}

void KeluImage::loadInto(data::TimetableDb& db) const {
    const data::LoadError e = db.loadBytes(bytes());
    // A failed ASSERT leaves only this function; the caller carries on.
    ASSERT_FALSE(e) << e.message;
}

void put(std::string& record, data::Field f, std::string_view value) {
    // Cutting and padding keep the record's length unchanged.
    std::string text(value.substr(0, f.width));
    text.resize(f.width, ' ');
    record.replace(f.offset, f.width, text);
}

std::string digits(long long value, int width) {
    std::string s = std::to_string(value);
    // Longer numbers are not cut here; put() then drops their last digits, so 12345 in four
    // columns becomes "1234".
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

void putNumber(std::string& record, data::Field f, long long value) {
    put(record, f, digits(value, static_cast<int>(f.width)));
}

} // namespace mocheng::fare::testing
