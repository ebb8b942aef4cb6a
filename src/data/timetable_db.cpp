#include "data/timetable_db.h"

#include "data/mapped_file.h"
#include "data/seal.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

namespace mocheng::data {
namespace {

std::int32_t readInt32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const std::uint32_t v = std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 |
                            std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
    return static_cast<std::int32_t>(v);
}

LoadError damaged(const std::string& why) { return {LoadError::Kind::Damaged, "the data file is damaged: " + why}; }

// The bytes of a file image held in memory, read as the file is.
class BytesSource {
public:
    explicit BytesSource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    bool readAt(std::size_t offset, std::size_t n, char* out) const {
        if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
        std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }
    std::shared_ptr<const char> map(std::size_t n) {
        if (n > bytes_.size()) return nullptr;
        std::shared_ptr<char[]> copy(new char[n]);
        std::memcpy(copy.get(), bytes_.data(), n);
        return std::shared_ptr<const char>(copy, copy.get());
    }

private:
    std::span<const std::byte> bytes_;
};

} // namespace

// The open path of every program, over a file or over bytes: all that is O(header) first
// (lengths against the size, where the seal lies), then only the bytes of the tables and
// the seal are taken, and the seal's checksum is compared over them.
template <typename Source>
LoadError openImage(TimetableDb& db, Source& source, SealCheck sealCheck) {
    db.clear();
    const std::size_t size = source.size();
    if (size < kHeaderSize) {
        return {LoadError::Kind::Short, size == 0 ? "the data file is empty"
                                                  : "the data file is shorter than its 80-byte header (" +
                                                        std::to_string(size) + " bytes)"};
    }
    char header[kHeaderSize];
    if (!source.readAt(0, kHeaderSize, header)) return {LoadError::Kind::Unreadable, "cannot read the data file"};

    // Tables follow one another with no padding; a table takes count x size bytes, so a
    // length that is not a multiple of the size leaves its remainder to the next table.
    const TableExtents extents = tableExtents(header);
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t need = static_cast<std::size_t>(extents.count[t]) * kRecordSize[t];
        if (need > size - extents.offset[t]) {
            return {LoadError::Kind::Short,
                    "the data file is shorter than its header declares: table " + std::string(kTableName[t]) +
                        " needs " + std::to_string(need) + " bytes at offset " + std::to_string(extents.offset[t]) +
                        ", the file has " + std::to_string(size) + " bytes"};
        }
    }

    // The seal lies right after the tables. A seal at the end of the file but elsewhere
    // means the header's lengths or the file's length changed.
    std::optional<Seal> seal;
    std::string problem;
    char window[kSealSize];
    if (size - extents.end >= kSealSize && source.readAt(extents.end, kSealSize, window))
        seal = readSeal({window, kSealSize});
    if (!seal && size >= kHeaderSize + kSealSize && source.readAt(size - kSealSize, kSealSize, window) &&
        readSeal({window, kSealSize}))
        problem = "its tables do not end where its seal begins";
    if (seal && seal->version != kSealVersion) {
        problem = "its seal has the unknown version " + std::to_string(seal->version);
        seal.reset();
    }
    if (!problem.empty() && sealCheck == SealCheck::Enforce) return damaged(problem);

    const std::size_t used = extents.end + (seal ? kSealSize : 0);
    std::shared_ptr<const char> owner = source.map(used);
    if (!owner) return {LoadError::Kind::Unreadable, "cannot map the data file"};
    const char* base = owner.get();

    std::uint32_t nulTables = 0;
    if (seal && sealChecksum(base, extents.end) != seal->checksum) {
        problem = "its seal does not match its contents";
        if (sealCheck == SealCheck::Enforce) return damaged(problem);
        seal.reset();
    }
    // An intact seal says which tables hold a NUL; otherwise they are searched.
    nulTables = seal ? seal->nulTables : nulTablesOf({base, used}, extents);

    static std::atomic<std::uint64_t> images{0};
    db.owner_ = std::move(owner);
    db.base_ = base;
    db.size_ = used;
    db.imageId_ = ++images;
    for (int t = 0; t < kTableCount; ++t) {
        db.tables_[t] = {extents.offset[t], extents.count[t], (nulTables >> t & 1u) != 0};
        db.declared_[t] = extents.declared[t];
    }
    db.dataVersionNumber_ = readInt32(base + kDataVersionOffset);
    db.dataVersion_ = std::to_string(static_cast<long>(db.dataVersionNumber_));
    db.sealState_ = seal ? SealState::Intact : problem.empty() ? SealState::None : SealState::Broken;
    db.sealProblem_ = problem;
    return {};
}

void TimetableDb::clear() {
    owner_.reset();
    base_ = nullptr;
    size_ = 0;
    imageId_ = 0;
    tables_ = {};
    declared_ = {};
    dataVersion_ = std::string(kDefaultDataVersion);
    dataVersionNumber_ = 20070323;
    sealState_ = SealState::None;
    sealProblem_.clear();
}

LoadError TimetableDb::loadBytes(std::string_view bytes, SealCheck seal) {
    return loadBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), seal);
}

LoadError TimetableDb::loadBytes(std::span<const std::byte> bytes, SealCheck seal) {
    BytesSource source(bytes);
    return openImage(*this, source, seal);
}

LoadError TimetableDb::loadFile(const std::filesystem::path& path, SealCheck seal) {
    clear();
    MappedFile file(path);
    if (!file.ok()) return {file.missing() ? LoadError::Kind::Missing : LoadError::Kind::Unreadable, file.error()};
    LoadError e = openImage(*this, file, seal);
    if (e.kind == LoadError::Kind::Unreadable) e.message += ": " + path.string();
    return e;
}

std::filesystem::path dataFilePath(const std::filesystem::path& programDir) {
    return programDir / std::string(kDataFileName);
}

std::string readDataVersion(const std::filesystem::path& file) {
    MappedFile in(file);
    char buffer[4];
    if (!in.readAt(kDataVersionOffset, 4, buffer)) return std::string(kDefaultDataVersion);
    return std::to_string(static_cast<long>(readInt32(buffer)));
}

} // namespace mocheng::data
