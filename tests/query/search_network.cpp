/*
 * Edits the byte image of a timetable file and derives its search tables from the Trains and
 * Stations records. The image starts with little-endian 32-bit table lengths, and the tables
 * follow the header back to back, so a table is found by adding up the lengths before it.
 * tableRecords cuts one table into fixed-size records, and withTable puts a new list in its place
 * and corrects the length. withSearchIndexes reads through the first and writes five tables
 * through the second. The caller's image is never changed; each step returns a new one.
 */
#include "search_network.h"

#include "data/record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>

namespace mocheng::query::testing {
namespace {

using namespace mocheng::data;

// The cast to unsigned char matters: a byte of 0x80 or more in a signed char would extend its sign
// over the higher bytes.
std::int32_t int32At(const std::string& image, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(image[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}

void setInt32(std::string& image, std::size_t offset, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// Depends on the lengths now in the image, so an offset is stale once an earlier table has changed
// size.
std::size_t tableOffset(const std::string& image, int t) {
    std::size_t offset = kHeaderSize;
    for (int i = 0; i < t; ++i) offset += static_cast<std::size_t>(int32At(image, 4 * i));
    return offset;
}

// Zero-padded to at least width: number(7, 5) is "00007". A longer value is not cut and would
// shift the fields after it.
std::string number(long long v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, v);
    return buf;
}

std::string padded(std::string_view s, std::size_t width) {
    std::string out(s.substr(0, width));
    out.resize(width, ' ');
    return out;
}

} // namespace

std::vector<std::string> tableRecords(const std::string& image, Table t) {
    const int ti = static_cast<int>(t);
    const std::size_t size = static_cast<std::size_t>(kRecordSize[ti]);
    const std::size_t length = static_cast<std::size_t>(int32At(image, 4 * ti));
    const std::size_t offset = tableOffset(image, ti);
    std::vector<std::string> out;
    // A remainder shorter than one record is left out.
    for (std::size_t i = 0; i + size <= length; i += size) out.push_back(image.substr(offset + i, size));
    return out;
}

std::string withTable(const std::string& image, Table t, const std::vector<std::string>& records) {
    const int ti = static_cast<int>(t);
    std::string body;
    for (const std::string& r : records) body += padded(r, static_cast<std::size_t>(kRecordSize[ti]));
    std::string out = image;
    const std::size_t offset = tableOffset(image, ti);
    // The old length must be read here, before setInt32 overwrites it. The header lies in front of
    // the tables, so replacing the body does not move the length entry.
    out.replace(offset, static_cast<std::size_t>(int32At(image, 4 * ti)), body);
    setInt32(out, 4 * static_cast<std::size_t>(ti), static_cast<std::int32_t>(body.size()));
    return out;
}

std::string withSearchIndexes(const std::string& image, const std::map<std::string, std::string>& initials) {
    // Train numbers: plain ones into TrainNumbers, prefixed ones into TrainNumbersByDigits.
    std::vector<std::string> plain, prefixed;
    const std::vector<std::string> trains = tableRecords(image, Table::Trains);
    for (std::size_t t = 0; t < trains.size(); ++t) {
        std::string_view numbers = trimRight(field(trains[t], TrainsLayout::trainNumbers));
        while (!numbers.empty()) {
            // "K1/K2" yields two entries with the same train index. Without a slash, substr takes
            // the whole rest and the loop ends.
            const std::size_t slash = numbers.find('/');
            const std::string_view n = numbers.substr(0, slash);
            numbers = slash == std::string_view::npos ? std::string_view{} : numbers.substr(slash + 1);
            if (n.empty()) continue;
            // K1 of train 0 becomes "K1   00000" and 1461 of train 1 becomes "1461 00001": number
            // first, then the train's record index.
            if (n[0] >= 'A' && n[0] <= 'Z')
                prefixed.push_back(std::string(n.substr(0, 1)) + padded(n.substr(1), 4) + number(long(t), 5));
            else
                plain.push_back(padded(n, 5) + number(long(t), 5));
        }
    }
    std::sort(plain.begin(), plain.end());
    // Digits come before the letter, so that numbers with the same first digit lie together.
    // Sorting whole strings would group by letter, and the ranges below would take in other
    // digits.
    std::sort(prefixed.begin(), prefixed.end(), [](const std::string& a, const std::string& b) {
        return std::make_tuple(a.substr(1, 4), a[0], a.substr(5)) < std::make_tuple(b.substr(1, 4), b[0], b.substr(5));
    });
    std::vector<std::string> ranges;
    for (char d = '0'; d <= '9'; ++d) {
        // Returns the first and last position of the records with digit d at byte `at`: 0 in the
        // plain index, 1 behind the letter in the prefixed one. This describes a range only
        // because the index is already sorted.
        auto span = [d](const std::vector<std::string>& index, std::size_t at) {
            int first = -1, last = -1;
            for (std::size_t i = 0; i < index.size(); ++i)
                if (index[i][at] == d) {
                    if (first < 0) first = int(i);
                    last = int(i);
                }
            return first < 0 ? std::string(kNone5) + std::string(kNone5) : number(first, 5) + number(last, 5);
        };
        ranges.push_back(span(plain, 0) + span(prefixed, 1));
    }

    // Initials grouped by their first letter, 'A'..'Z' then '['.
    std::vector<std::string> stationInitials;
    const std::vector<std::string> stations = tableRecords(image, Table::Stations);
    for (std::size_t s = 0; s < stations.size(); ++s) {
        const std::string name = u(trimRight(field(stations[s], StationsLayout::stationName)));
        const auto it = initials.find(name);
        stationInitials.push_back(padded(it == initials.end() ? "X" : it->second, 5) + number(long(s), 4));
    }
    // Stable, so stations with equal initials keep their file order.
    std::stable_sort(stationInitials.begin(), stationInitials.end(),
                     [](const std::string& a, const std::string& b) { return a.substr(0, 5) < b.substr(0, 5); });
    std::vector<std::string> letters;
    // '[' follows 'Z' directly in ASCII, so the loop writes 27 records.
    for (char c = 'A'; c <= '['; ++c) {
        int first = -1, last = -1;
        for (std::size_t i = 0; i < stationInitials.size(); ++i)
            if (stationInitials[i][0] == c) {
                if (first < 0) first = int(i);
                last = int(i);
            }
        letters.push_back(first < 0 ? std::string(kNone4) + std::string(kNone4) : number(first, 4) + number(last, 4));
    }

    // Each call starts from the result of the one before, because the tables behind a replaced one
    // have moved.
    std::string out = withTable(image, Table::TrainNumbers, plain);
    out = withTable(out, Table::TrainNumbersByDigits, prefixed);
    out = withTable(out, Table::TrainNumberRanges, ranges);
    out = withTable(out, Table::StationInitials, stationInitials);
    return withTable(out, Table::InitialLetters, letters);
}

} // namespace mocheng::query::testing
