#include "data/timetable_db.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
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
    bytes_.clear();
    tables_ = {};
    declared_ = {};
    dataVersion_ = std::string(kDefaultDataVersion);
    dataVersionNumber_ = 20070323;
}

LoadError TimetableDb::loadBytes(std::string_view bytes) {
    return loadBytes(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

LoadError TimetableDb::loadBytes(std::span<const std::byte> bytes) {
    clear();
    if (bytes.size() < kHeaderSize) {
        return {LoadError::Kind::Short, bytes.empty()
                                            ? "the data file is empty"
                                            : "the data file is shorter than its 80-byte header (" +
                                                  std::to_string(bytes.size()) + " bytes)"};
    }
    const char* base = reinterpret_cast<const char*>(bytes.data());

    // Tables follow one another with no padding; a table takes count x size bytes, so a
    // length that is not a multiple of the size leaves its remainder to the next table.
    std::array<TableSlice, kTableCount> slices{};
    std::array<int, kTableCount> declared{};
    std::size_t position = kHeaderSize;
    for (int t = 0; t < kTableCount; ++t) {
        declared[t] = readInt32(base + 4 * t);
        const int count = declared[t] > 0 ? declared[t] / kRecordSize[t] : 0;
        const std::size_t need = static_cast<std::size_t>(count) * kRecordSize[t];
        if (need > bytes.size() - position) {
            return {LoadError::Kind::Short,
                    "the data file is shorter than its header declares: table " +
                        std::string(kTableName[t]) + " needs " + std::to_string(need) +
                        " bytes at offset " + std::to_string(position) + ", the file has " +
                        std::to_string(bytes.size()) + " bytes"};
        }
        slices[t] = {position, count};
        position += need;
    }

    bytes_.assign(base, base + bytes.size());
    tables_ = slices;
    declared_ = declared;
    dataVersionNumber_ = readInt32(base + kDataVersionOffset);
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
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {LoadError::Kind::Unreadable, "cannot read the data file: " + path.string()};
    return loadBytes(image);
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
