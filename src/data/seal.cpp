#include "data/seal.h"

#include <xxhash.h>

#include <cassert>
#include <cstring>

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
        e.count[t] = e.declared[t] > 0 ? e.declared[t] / kRecordSize[t] : 0;
        e.offset[t] = position;
        position += static_cast<std::size_t>(e.count[t]) * static_cast<std::size_t>(kRecordSize[t]);
    }
    e.end = position; // at most 80 + 19 x 2^31: no overflow in 64 bits
    return e;
}

std::optional<Seal> readSeal(std::string_view bytes) {
    if (bytes.size() < kSealSize || bytes.substr(0, kSealMagic.size()) != kSealMagic) return std::nullopt;
    return Seal{read32(bytes.data() + 8), read32(bytes.data() + 12), read64(bytes.data() + 16)};
}

std::uint64_t sealChecksum(const char* file, std::size_t sealOffset) { return XXH3_64bits(file, sealOffset + 16); }

std::uint32_t nulTablesOf(std::string_view image, const TableExtents& extents) {
    std::uint32_t bits = 0;
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t need = static_cast<std::size_t>(extents.count[t]) * kRecordSize[t];
        if (need > 0 && extents.offset[t] + need <= image.size() &&
            std::memchr(image.data() + extents.offset[t], 0, need) != nullptr)
            bits |= 1u << t;
    }
    return bits;
}

std::string sealOf(std::string_view tables) {
    assert(tables.size() >= kHeaderSize);
    std::string image(tables);
    const std::size_t at = image.size();
    image += kSealMagic;
    put(image, kSealVersion, 4);
    put(image, nulTablesOf(image, tableExtents(image.data())), 4);
    put(image, sealChecksum(image.data(), at), 8);
    return image.substr(at);
}

void appendSeal(std::string& image) {
    assert(image.size() >= kHeaderSize && tableExtents(image.data()).end == image.size());
    image += sealOf(image);
}

std::string_view withoutSeal(std::string_view image) {
    if (image.size() < kHeaderSize) return image;
    const std::size_t end = tableExtents(image.data()).end;
    if (end + kSealSize == image.size() && readSeal(image.substr(end))) return image.substr(0, end);
    return image;
}

} // namespace mocheng::data
