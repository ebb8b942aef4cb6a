#include "data/timetable_db.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

namespace mocheng::data {
namespace {

std::int32_t readInt32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const std::uint32_t v = std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 |
                            std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
    return static_cast<std::int32_t>(v);
}

} // namespace

void TimetableDb::clear() {
    bytes_.reset();
    size_ = 0;
    imageId_ = 0;
    tables_ = {};
    declared_ = {};
    dataVersion_ = std::string(kDefaultDataVersion);
    dataVersionNumber_ = 20070323;
}

TimetableDb& TimetableDb::operator=(const TimetableDb& other) {
    if (this == &other) return *this;
    auto copy = std::make_unique_for_overwrite<char[]>(other.size_);
    if (other.size_ > 0) std::memcpy(copy.get(), other.bytes_.get(), other.size_);
    bytes_ = std::move(copy);
    size_ = other.size_;
    imageId_ = other.imageId_; // the same tables
    tables_ = other.tables_;
    declared_ = other.declared_;
    dataVersion_ = other.dataVersion_;
    dataVersionNumber_ = other.dataVersionNumber_;
    return *this;
}

LoadError TimetableDb::loadBytes(std::string_view bytes) {
    return loadBytes(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

LoadError TimetableDb::loadBytes(std::span<const std::byte> bytes) {
    clear();
    auto copy = std::make_unique_for_overwrite<char[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    return adopt(std::move(copy), bytes.size());
}

LoadError TimetableDb::adopt(std::unique_ptr<char[]> bytes, std::size_t size) {
    clear();
    if (size < kHeaderSize) {
        return {LoadError::Kind::Short, size == 0 ? "the data file is empty"
                                                  : "the data file is shorter than its 80-byte header (" +
                                                        std::to_string(size) + " bytes)"};
    }
    const char* base = bytes.get();

    // Tables follow one another with no padding; a table takes count x size bytes, so a
    // length that is not a multiple of the size leaves its remainder to the next table.
    std::array<TableSlice, kTableCount> slices{};
    std::array<int, kTableCount> declared{};
    std::size_t position = kHeaderSize;
    for (int t = 0; t < kTableCount; ++t) {
        declared[t] = readInt32(base + 4 * t);
        const int count = declared[t] > 0 ? declared[t] / kRecordSize[t] : 0;
        const std::size_t need = static_cast<std::size_t>(count) * kRecordSize[t];
        if (need > size - position) {
            return {LoadError::Kind::Short,
                    "the data file is shorter than its header declares: table " +
                        std::string(kTableName[t]) + " needs " + std::to_string(need) +
                        " bytes at offset " + std::to_string(position) + ", the file has " +
                        std::to_string(size) + " bytes"};
        }
        // A record's text ends at its first NUL; a table without any NUL needs no search
        // on every fetch.
        slices[t] = {position, count, need > 0 && std::memchr(base + position, 0, need) != nullptr};
        position += need;
    }

    static std::atomic<std::uint64_t> images{0};
    bytes_ = std::move(bytes);
    size_ = size;
    imageId_ = ++images;
    tables_ = slices;
    declared_ = declared;
    dataVersionNumber_ = readInt32(bytes_.get() + kDataVersionOffset);
    dataVersion_ = std::to_string(static_cast<long>(dataVersionNumber_));
    return {};
}

LoadError TimetableDb::loadFile(const std::filesystem::path& path) {
    clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return {LoadError::Kind::Missing, "data file not found: " + path.string()};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return {LoadError::Kind::Unreadable, "cannot open the data file: " + path.string()};
    // Straight into the store: one copy of the file, as the loader has always made.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > static_cast<std::uintmax_t>(std::numeric_limits<std::streamsize>::max()))
        return {LoadError::Kind::Unreadable, "cannot read the data file: " + path.string()};
    auto image = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
    in.read(image.get(), static_cast<std::streamsize>(size));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size)
        return {LoadError::Kind::Unreadable, "cannot read the data file: " + path.string()};
    return adopt(std::move(image), static_cast<std::size_t>(size));
}

std::filesystem::path dataFilePath(const std::filesystem::path& programDir) {
    return programDir / std::string(kDataFileName);
}

std::string readDataVersion(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char buffer[4];
    if (!in.seekg(static_cast<std::streamoff>(kDataVersionOffset)) || !in.read(buffer, 4)) {
        return std::string(kDefaultDataVersion);
    }
    return std::to_string(static_cast<long>(readInt32(buffer)));
}

} // namespace mocheng::data
