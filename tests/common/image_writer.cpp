/*
 * Collects fixed-width text records per table in memory and joins them into one binary image for
 * the loader. Records start blank and are overwritten field by field in place, so their length
 * stays constant; the table lengths in the header depend on that.
 */
#include "image_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

namespace mocheng::testing {

// The reference points into the table's vector, so finish filling the record before adding another
// to the same table, which may move it.
std::string& ImageWriter::add(data::Table table) {
    auto& records = tables_[static_cast<int>(table)];
    records.push_back(blankRecord(table));
    return records.back();
}

void ImageWriter::append(data::Table table, std::string record) {
    tables_[static_cast<int>(table)].push_back(std::move(record));
}

int ImageWriter::nextIndex(data::Table table) const {
    return static_cast<int>(tables_[static_cast<int>(table)].size());
}

std::string ImageWriter::bytes() const {
    std::string image(data::kHeaderSize, '\0');
    const auto putInt32 = [&](std::size_t at, std::uint32_t v) {
        // Low byte first: 258 is stored as 02 01 00 00.
        for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (int t = 0; t < data::kTableCount; ++t)
        putInt32(4 * t, static_cast<std::uint32_t>(tables_[t].size() * data::kRecordSize[t]));
    putInt32(data::kDataVersionOffset, static_cast<std::uint32_t>(dataVersion_));
    for (const auto& records : tables_)
        for (const auto& r : records) image += r;
    return image;
}

void ImageWriter::loadInto(data::TimetableDb& db) const {
    const data::LoadError e = db.loadBytes(bytes());
    // ASSERT_FALSE only leaves this function; the calling test runs on after a failure.
    ASSERT_FALSE(e) << e.message;
}

std::string blankRecord(data::Table table) {
    return std::string(static_cast<std::size_t>(data::recordSize(table)), ' ');
}

void put(std::string& record, data::Field f, std::string_view value, bool rightAlign) {
    std::string cell(value.substr(0, f.width));
    if (rightAlign)
        cell.insert(0, f.width - cell.size(), ' ');
    else
        cell.resize(f.width, ' ');
    // The cell is exactly f.width long here, so the record keeps its size.
    record.replace(f.offset, f.width, cell);
}

std::string digits(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

void putNumber(std::string& record, data::Field f, long long value) {
    // The width is a minimum for digits(), so a number too long loses its last digits in put():
    // 12345 in a field of 3 becomes "123".
    put(record, f, digits(value, static_cast<int>(f.width)));
}

} // namespace mocheng::testing
