#pragma once
// The seal that mocheng-data appends after the record area: a checksum of everything
// before it, so that damage which keeps every link intact (a flipped digit in a distance
// or a fare) is still found when a file is opened. Readers of the format stop at the end
// of the tables and never see it; a file without a seal (another builder's) opens as ever.
//
//   offset 0   8 bytes  "MCSEAL\r\n" (a CR LF, so that a text-mode copy breaks the seal)
//   offset 8   uint32   seal version, 1
//   offset 12  uint32   bit t set: some record of table t ends early at a NUL byte
//   offset 16  uint64   XXH3-64 (seed 0) of the file from offset 0 up to offset 16 of the seal
//
// All little-endian. The NUL bits are what the loader would otherwise search every table
// for; the checksum covers them.

#include "data/record_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mocheng::data {

inline constexpr std::size_t kSealSize = 24;
inline constexpr std::string_view kSealMagic{"MCSEAL\r\n", 8};
inline constexpr std::uint32_t kSealVersion = 1;

// Where the tables lie by the header alone: the record counts (length / size, truncated;
// zero for a length of zero or less) and where each table begins. `end` is where the
// record area ends, which may lie past the end of a short file.
struct TableExtents {
    std::array<std::int32_t, kTableCount> declared{};
    std::array<int, kTableCount> count{};
    std::array<std::size_t, kTableCount> offset{};
    std::size_t end = kHeaderSize;
};
TableExtents tableExtents(const char* header); // header: the first 80 bytes

struct Seal {
    std::uint32_t version = 0;
    std::uint32_t nulTables = 0;
    std::uint64_t checksum = 0;
};

// The seal in `bytes` (kSealSize bytes), or nullopt when they do not begin with its magic.
std::optional<Seal> readSeal(std::string_view bytes);

// XXH3-64 of the `sealOffset + 16` bytes at `file`: what the seal at `sealOffset` holds.
std::uint64_t sealChecksum(const char* file, std::size_t sealOffset);

// The NUL bits of the tables of an image.
std::uint32_t nulTablesOf(std::string_view image, const TableExtents& extents);

// The seal of `tables`: a file image from its first byte to where its record area ends.
std::string sealOf(std::string_view tables);

// Appends the seal to `image`, which must end where its record area ends.
void appendSeal(std::string& image);

// `image` without its seal, when it ends in one where its tables end.
std::string_view withoutSeal(std::string_view image);

} // namespace mocheng::data
