#pragma once
// The seal that mocheng-data appends after the record area: checksums of everything
// before it, so that damage which keeps every link intact (a flipped digit in a distance
// or a fare) is still found. Readers of the format stop at the end of the tables and never
// see it; a file without a seal (another builder's) opens as ever.
//
// Version 2 (what the builder writes), all little-endian:
//   offset 0      8 bytes  "MCSEAL\r\n" (a CR LF, so that a text-mode copy breaks the seal)
//   offset 8      uint32   seal version, 2
//   offset 12     uint32   bit t set: some record of table t ends early at a NUL byte
//   offset 16     uint32   log2 of the block size (12..16)
//   offset 20     uint32   block count N: the blocks cover the file from offset 0 to the
//                          end of the tables, the last one possibly short
//   offset 24     N x uint64  XXH3-64 (seed 0) of each block
//   offset 24+8N  uint64   XXH3-64 of the 80 header bytes followed by seal bytes 0..24+8N
//   offset 32+8N  8 bytes  "MCSEND\r\n"
// Opening checks the header and the block list (a few kilobytes); each block is checked
// the first time a record in it is read. Version 1 (24 bytes: magic, version 1, NUL bits,
// XXH3-64 of the whole file up to that field) is still read, checked whole at open.
//
// The NUL bits are what the loader would otherwise search every table for; the checksums
// cover them.

#include "data/record_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mocheng::data {

inline constexpr std::size_t kSealSize = 24; // a version 1 seal; the fixed head of version 2
inline constexpr std::string_view kSealMagic{"MCSEAL\r\n", 8};
inline constexpr std::string_view kSealEndMagic{"MCSEND\r\n", 8};
inline constexpr std::uint32_t kSealVersion = 2;
inline constexpr int kMinBlockShift = 12, kMaxBlockShift = 16;
inline constexpr int kBlockShift = 12; // 4 KiB blocks: one page each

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

// The fixed head of a seal (its first kSealSize bytes).
struct Seal {
    std::uint32_t version = 0;
    std::uint32_t nulTables = 0;
    std::uint64_t checksum = 0;   // version 1: the whole file's
    std::uint32_t blockShift = 0; // version 2
    std::uint32_t blockCount = 0; // version 2
};

// The seal head in `bytes` (kSealSize bytes), or nullopt when they do not begin with its magic.
std::optional<Seal> readSeal(std::string_view bytes);

// The whole seal's size for a head read by readSeal; 0 for a version 2 head whose block
// geometry does not fit a record area ending at `end`.
std::size_t sealSize(const Seal& seal, std::size_t end);

// Version 1: XXH3-64 of the `sealOffset + 16` bytes at `file`: what the seal at `sealOffset` holds.
std::uint64_t sealChecksum(const char* file, std::size_t sealOffset);

// Version 2: the hash over the header and the block list, and each block's hash.
std::uint64_t blockListChecksum(const char* file, std::size_t sealOffset, std::uint32_t blockCount);
std::uint64_t blockChecksum(const char* file, std::size_t end, std::uint32_t blockShift, std::size_t block);
std::uint64_t storedBlockChecksum(const char* file, std::size_t sealOffset, std::size_t block);
std::uint64_t storedBlockListChecksum(const char* file, std::size_t sealOffset, std::uint32_t blockCount);

// The NUL bits of the tables of an image.
std::uint32_t nulTablesOf(std::string_view image, const TableExtents& extents);

// The seal of `tables`: a file image from its first byte to where its record area ends.
// Version 1 only for files of earlier builds (and the tests that read them).
std::string sealOf(std::string_view tables, std::uint32_t version = kSealVersion, int blockShift = kBlockShift);

// Appends the seal to `image`, which must end where its record area ends.
void appendSeal(std::string& image, std::uint32_t version = kSealVersion);

// `image` without its seal, when it ends in one where its tables end.
std::string_view withoutSeal(std::string_view image);

} // namespace mocheng::data
