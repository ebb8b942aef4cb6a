#pragma once
// Data file images made byte by byte in the tests, independently of the tools' builder, so
// that a mistake shared by the builder and the readers cannot hide.

#include "data/record_layout.h"

#include <array>
#include <cstdint>
#include <string>

namespace mocheng::testing {

// Header (19 declared lengths, the version) followed by `area` exactly as given.
std::string rawImage(const std::array<std::int32_t, data::kTableCount>& lengths, std::int32_t version,
                     const std::string& area);

class HandImage {
public:
    // Appends one record; it must have the record size of its table.
    HandImage& add(data::Table table, const std::string& record);
    // Overwrites `bytes` at `offset` of record `index` (for damage).
    HandImage& patch(data::Table table, int index, std::size_t offset, const std::string& bytes);
    std::string bytes(std::int32_t version = 20261218) const;
    int count(data::Table table) const;

private:
    std::array<std::string, data::kTableCount> tables_;
};

// A small clean network, record by record (see the comments in hand_image.cpp):
// stations ABC, 北京西, 乌鲁木齐, 乌鲁木齐南; train 0 "G1" with a TrainExtras record,
// train 1 "K123" with plain tariff data.
HandImage smallNetwork();

} // namespace mocheng::testing
