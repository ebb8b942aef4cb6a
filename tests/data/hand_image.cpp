/*
 * Builds timetable images as byte strings: a header of 32-bit lengths and a version, then the
 * tables back to back in table order. Records are gathered in one string per table, and the
 * lengths are taken from those strings when the image is put together, so the order of adds
 * matters within a table but not between tables. The fixed network links its records by position,
 * so moving one means renumbering the digits that point to it.
 */
#include "hand_image.h"

#include "text/gb2312.h"

#include <stdexcept>

namespace mocheng::testing {

using data::Table;

namespace {
// The lowest byte goes out first whatever the host's byte order, so -8 becomes F8 FF FF FF.
void put32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int b = 0; b < 4; ++b) out += static_cast<char>((u >> (8 * b)) & 0xFF);
}
// The width counts GB2312 bytes, two to a Chinese character, so padding must come after the
// conversion: 北京西 is 6 bytes plus 4 blanks. A longer name is cut.
std::string gbPadded(const char* utf8, std::size_t width) {
    std::string s = text::gb(utf8);
    s.resize(width, ' ');
    return s;
}
} // namespace

// The lengths are not compared with the area, which lets a test declare more or less than it
// supplies.
std::string rawImage(const std::array<std::int32_t, data::kTableCount>& lengths, std::int32_t version,
                     const std::string& area) {
    std::string out;
    for (auto l : lengths) put32(out, l);
    put32(out, version);
    return out + area;
}

HandImage& HandImage::add(Table table, const std::string& record) {
    if (record.size() != static_cast<std::size_t>(data::recordSize(table)))
        throw std::logic_error("hand-made record of " + std::string(data::kTableName[int(table)]) + " has " +
                               std::to_string(record.size()) + " bytes");
    tables_[static_cast<int>(table)] += record;
    return *this;
}

HandImage& HandImage::patch(Table table, int index, std::size_t offset, const std::string& bytes) {
    // The table keeps its size only if the bytes end inside it; past the last record the string
    // would grow, and its length in the header with it.
    tables_[static_cast<int>(table)].replace(index * data::recordSize(table) + offset, bytes.size(), bytes);
    return *this;
}

int HandImage::count(Table table) const {
    return static_cast<int>(tables_[static_cast<int>(table)].size()) / data::recordSize(table);
}

std::string HandImage::bytes(std::int32_t version) const {
    std::array<std::int32_t, data::kTableCount> lengths{};
    std::string area;
    for (int t = 0; t < data::kTableCount; ++t) {
        lengths[t] = static_cast<std::int32_t>(tables_[t].size());
        area += tables_[t];
    }
    return rawImage(lengths, version, area);
}

HandImage smallNetwork() {
    HandImage h;
    // StationInitials, sorted by initials; InitialLetters: A -> 0, B -> 1, W -> 2..3.
    h.add(Table::StationInitials, "ABC  0000").add(Table::StationInitials, "BJX  0001");
    h.add(Table::StationInitials, "WLMQ 0002").add(Table::StationInitials, "WLMQN0003");
    // '[' follows 'Z' in ASCII, so 27 records are made, and a letter's record number is its
    // distance from 'A': W is 22.
    for (char c = 'A'; c <= '['; ++c) {
        const char* r = c == 'A' ? "00000000" : c == 'B' ? "00010001" : c == 'W' ? "00020003" : "99999999";
        h.add(Table::InitialLetters, r);
    }
    // Stations: firstStop lastStop stationFaresFirst/Last name keyedFaresFirst/Last.
    h.add(Table::Stations, "000000000000999999999999" + gbPadded("ABC", 10) + "999999999999");
    h.add(Table::Stations, "000001000002999999999999" + gbPadded("北京西", 10) + "999999999999");
    h.add(Table::Stations, "000003000003999999999999" + gbPadded("乌鲁木齐", 10) + "999999999999");
    h.add(Table::Stations, "000004000004999999999999" + gbPadded("乌鲁木齐南", 10) + "999999999999");
    // TrainNumberRanges: only digit 1 has numbers, both with a letter: G1 then K123.
    for (int d = 0; d < 10; ++d)
        h.add(Table::TrainNumberRanges, d == 1 ? "99999999990000000001" : "99999999999999999999");
    h.add(Table::TrainNumbersByDigits, "G1   00000").add(Table::TrainNumbersByDigits, "K123 00001");
    // Train 0: tariff "-", TrainExtras 0000; route 0..2; ABC -> 北京西 -> 乌鲁木齐南.
    h.add(Table::Trains, std::string("G1                 G0600") + "00000003" + "-0000" + "000000000002" +
                             "000000000004" + "1" + "01" + "0000000001" + "2026010120271231" + "99999999999999999999");
    // Train 1: tariff 1 with percentages " 5" and blank; route 3..4; 北京西 -> 乌鲁木齐.
    h.add(Table::Trains, std::string("K123               A1011") + "00010002" + "1 5  " + "000003000004" +
                             "000002000003" + "1" + "02" + "0000000001" + "2026010120271231" + "99999999999999999999");
    // TrainExtras 0: codes 1,4; first percentages blank,20; second blank,30; line code 301.
    h.add(Table::TrainExtras, std::string("14    ") + "  20        " + "  30        " + "301            ");
    // Stops are numbered by station, so a train's path is spelled out here: train 0 takes entries
    // 0..2, which are stops 0, 1 and 4, and train 1 takes entries 3..4, stops 2 and 3.
    for (const char* r : {"000000", "000001", "000004", "000002", "000003"}) h.add(Table::TrainRoutes, r);
    // Stops grouped by station: station train seq km arrive depart day number tariffKm.
    h.add(Table::Stops, "000000000010000    08000   G199999");
    h.add(Table::Stops, "000100000020100090009050   G100000");
    h.add(Table::Stops, "000100001010000    10000 K12399999");
    h.add(Table::Stops, "0002000010212341900    0 K12399999");
    h.add(Table::Stops, "0003000000305001200    0   G100001");
    h.add(Table::StopTariffKm, "0100000000000000000000000000");
    h.add(Table::StopTariffKm, "0300020000000000000000000000");
    h.add(Table::FeeExemptStations, "145" + gbPadded("北京西", 10));
    h.add(Table::FeeExemptStations, "150" + gbPadded("ABC", 10));
    return h;
}

} // namespace mocheng::testing
