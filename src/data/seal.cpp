/*
 * Builds, recognises and strips the checksums that follow the record area. tableExtents derives
 * from the header where a seal must begin; readSeal decodes the fixed head there, and sealSize
 * tests its block geometry against that position. The checksum functions take raw pointers and
 * test no length, so sizes must be settled first. sealOf appends fields in file order, since each
 * checksum covers bytes already put.
 */
#include "data/seal.h"

// The hash functions inline, from the header alone: no library to load at start.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <new>

namespace mocheng::data {
namespace {

std::uint32_t read32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

std::uint64_t read64(const char* p) { return std::uint64_t(read32(p)) | std::uint64_t(read32(p + 4)) << 32; }

void put(std::string& out, std::uint64_t v, int bytes) {
    for (int b = 0; b < bytes; ++b) out += static_cast<char>((v >> (8 * b)) & 0xFF);
}

} // namespace

TableExtents tableExtents(const char* header) {
    TableExtents e;
    std::size_t position = kHeaderSize;
    for (int t = 0; t < kTableCount; ++t) {
        e.declared[t] = static_cast<std::int32_t>(read32(header + 4 * t));
        // A length of 20 for table 0 gives 20 / 9 = 2 records, so table 1 begins at 80 + 18 = 98:
        // position advances by whole records, not by the declared length.
        e.count[t] = e.declared[t] > 0 ? e.declared[t] / kRecordSize[t] : 0;
        e.offset[t] = position;
        position += static_cast<std::size_t>(e.count[t]) * static_cast<std::size_t>(kRecordSize[t]);
    }
    e.end = position; // at most 80 + 19 x 2^31: no overflow in 64 bits
    return e;
}

std::optional<Seal> readSeal(std::string_view bytes) {
    if (bytes.size() < kSealSize || bytes.substr(0, kSealMagic.size()) != kSealMagic) return std::nullopt;
    Seal seal{read32(bytes.data() + 8), read32(bytes.data() + 12)};
    if (seal.version == 1) {
        seal.checksum = read64(bytes.data() + 16);
    } else {
        seal.blockShift = read32(bytes.data() + 16);
        seal.blockCount = read32(bytes.data() + 20);
    }
    return seal;
}

std::size_t sealSize(const Seal& seal, std::size_t end) {
    if (seal.version == 1) return kSealSize;
    // The range test comes first because too large a shift is undefined. The count must be the
    // rounded-up quotient: an end of 10000 with 4096-byte blocks needs 3, and the seal then takes
    // 24 + 24 + 8 + 8 = 64 bytes.
    if (seal.blockShift < kMinBlockShift || seal.blockShift > kMaxBlockShift) return 0;
    const std::size_t block = std::size_t(1) << seal.blockShift;
    if (seal.blockCount != (end + block - 1) / block) return 0;
    return kSealSize + 8 * std::size_t(seal.blockCount) + 8 + kSealEndMagic.size();
}

std::uint64_t sealChecksum(const char* file, std::size_t sealOffset) { return XXH3_64bits(file, sealOffset + 16); }

std::uint64_t blockListChecksum(const char* file, std::size_t sealOffset, std::uint32_t blockCount) {
    const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    if (!state) throw std::bad_alloc();
    XXH3_64bits_reset(state.get());
    // Block 0 covers the header too; hashing it here lets it be checked with the list, without
    // hashing any record.
    XXH3_64bits_update(state.get(), file, kHeaderSize);
    XXH3_64bits_update(state.get(), file + sealOffset, kSealSize + 8 * std::size_t(blockCount));
    return XXH3_64bits_digest(state.get());
}

std::uint64_t blockChecksum(const char* file, std::size_t end, std::uint32_t blockShift, std::size_t block) {
    // The block must lie below the block count, or last - first would wrap. With an end of 10000
    // and shift 12, block 2 covers 8192 to 9999 and stops short of the seal.
    const std::size_t first = block << blockShift;
    const std::size_t last = std::min(end, first + (std::size_t(1) << blockShift));
    return XXH3_64bits(file + first, last - first);
}

std::uint64_t storedBlockChecksum(const char* file, std::size_t sealOffset, std::size_t block) {
    return read64(file + sealOffset + kSealSize + 8 * block);
}

std::uint64_t storedBlockListChecksum(const char* file, std::size_t sealOffset, std::uint32_t blockCount) {
    return read64(file + sealOffset + kSealSize + 8 * std::size_t(blockCount));
}

std::uint32_t nulTablesOf(std::string_view image, const TableExtents& extents) {
    std::uint32_t bits = 0;
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t need = static_cast<std::size_t>(extents.count[t]) * kRecordSize[t];
        // A table reaching past the image is not searched, and its bit stays clear like an empty
        // table's.
        if (need > 0 && extents.offset[t] + need <= image.size() &&
            std::memchr(image.data() + extents.offset[t], 0, need) != nullptr)
            bits |= 1u << t;
    }
    return bits;
}

std::string sealOf(std::string_view tables, std::uint32_t version, int blockShift) {
    assert(tables.size() >= kHeaderSize);
    assert(blockShift >= kMinBlockShift && blockShift <= kMaxBlockShift);
    std::string image(tables);
    const std::size_t at = image.size();
    image += kSealMagic;
    put(image, version, 4);
    put(image, nulTablesOf(image, tableExtents(image.data())), 4);
    if (version == 1) {
        put(image, sealChecksum(image.data(), at), 8);
        return image.substr(at);
    }
    const std::size_t block = std::size_t(1) << blockShift;
    const auto count = static_cast<std::uint32_t>((at + block - 1) / block);
    put(image, static_cast<std::uint32_t>(blockShift), 4);
    put(image, count, 4);
    // image.data() is fetched anew each round because put may reallocate; the bound `at` keeps the
    // growing seal out of the hashes.
    for (std::size_t b = 0; b < count; ++b) put(image, blockChecksum(image.data(), at, blockShift, b), 8);
    put(image, blockListChecksum(image.data(), at, count), 8);
    image += kSealEndMagic;
    return image.substr(at);
}

void appendSeal(std::string& image, std::uint32_t version) {
    // An image already sealed fails this test, since it runs past its tables. With asserts
    // disabled, the caller alone keeps the rule.
    assert(image.size() >= kHeaderSize && tableExtents(image.data()).end == image.size());
    image += sealOf(image, version);
}

std::string_view withoutSeal(std::string_view image) {
    if (image.size() < kHeaderSize) return image;
    const std::size_t end = tableExtents(image.data()).end;
    if (end > image.size()) return image;
    const std::optional<Seal> seal = readSeal(image.substr(end));
    if (seal) {
        const std::size_t size = sealSize(*seal, end);
        // The seal must end exactly where the image does; in every other case the image comes back
        // whole. No checksum is verified here.
        if (size != 0 && end + size == image.size()) return image.substr(0, end);
    }
    return image;
}

} // namespace mocheng::data
