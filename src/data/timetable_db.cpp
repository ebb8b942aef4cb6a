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
    const std::uint32_t v =
        std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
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
    std::shared_ptr<const char> map(std::size_t n, bool /*populate*/) {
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
        return {LoadError::Kind::Short,
                size == 0 ? "the data file is empty"
                          : "the data file is shorter than its 80-byte header (" + std::to_string(size) + " bytes)"};
    }
    char header[kHeaderSize];
    if (!source.readAt(0, kHeaderSize, header)) return {LoadError::Kind::Unreadable, "cannot read the data file"};

    // Tables follow one another with no padding; a table takes count x size bytes, so a
    // length that is not a multiple of the size leaves its remainder to the next table.
    const TableExtents extents = tableExtents(header);
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t need = static_cast<std::size_t>(extents.count[t]) * kRecordSize[t];
        if (need > size - extents.offset[t]) {
            return {LoadError::Kind::Short, "the data file is shorter than its header declares: table " +
                                                std::string(kTableName[t]) + " needs " + std::to_string(need) +
                                                " bytes at offset " + std::to_string(extents.offset[t]) +
                                                ", the file has " + std::to_string(size) + " bytes"};
        }
    }

    // The seal lies right after the tables. A seal at the end of the file but elsewhere
    // means the header's lengths or the file's length changed.
    std::optional<Seal> seal;
    std::size_t sealBytes = 0;
    std::string problem;
    char window[kSealSize];
    if (size - extents.end >= kSealSize && source.readAt(extents.end, kSealSize, window))
        seal = readSeal({window, kSealSize});
    if (seal && seal->version != 1 && seal->version != kSealVersion) {
        problem = "its seal has the unknown version " + std::to_string(seal->version);
        seal.reset();
    }
    if (seal) {
        sealBytes = sealSize(*seal, extents.end);
        if (sealBytes == 0 || sealBytes > size - extents.end) {
            problem = "its seal is cut short or does not fit its tables";
            seal.reset();
        }
    }
    if (!seal && problem.empty() && size >= kHeaderSize + kSealSize) {
        if ((source.readAt(size - kSealSize, kSealSize, window) && readSeal({window, kSealSize})) ||
            (source.readAt(size - kSealEndMagic.size(), kSealEndMagic.size(), window) &&
             std::string_view(window, kSealEndMagic.size()) == kSealEndMagic))
            problem = "its tables do not end where its seal begins";
    }
    if (!problem.empty() && sealCheck == SealCheck::Enforce) return damaged(problem);

    const std::size_t used = extents.end + (seal ? sealBytes : 0);
    // Only a block seal spares reading every page at open (the programs' open).
    const bool readsAll = !(seal && seal->version != 1 && sealCheck == SealCheck::Enforce);
    std::shared_ptr<const char> owner = source.map(used, readsAll);
    if (!owner) return {LoadError::Kind::Unreadable, "cannot map the data file"};
    const char* base = owner.get();

    // Version 1 is checked whole; version 2 by its header and block list now and by each
    // block when it is first read (all of them at once for the check, which reads them all).
    std::shared_ptr<TimetableDb::BlockCheck> blocks;
    bool matches = true;
    if (seal && seal->version == 1) {
        matches = sealChecksum(base, extents.end) == seal->checksum;
    } else if (seal) {
        matches = blockListChecksum(base, extents.end, seal->blockCount) ==
                  storedBlockListChecksum(base, extents.end, seal->blockCount);
        if (matches) {
            blocks =
                std::make_shared<TimetableDb::BlockCheck>(extents.end, extents.end, seal->blockShift, seal->blockCount);
            if (sealCheck == SealCheck::Report && !blocks->checkAll(base)) {
                problem = "its seal does not match its contents (table " +
                          std::string(kTableName[blocks->damagedTable()]) + ")";
                seal.reset();
                blocks.reset();
            }
        }
    }
    if (seal && !matches) {
        problem = "its seal does not match its contents";
        if (sealCheck == SealCheck::Enforce) return damaged(problem);
        seal.reset();
    }
    // An intact seal says which tables hold a NUL; otherwise they are searched.
    const std::uint32_t nulTables = seal ? seal->nulTables : nulTablesOf({base, used}, extents);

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
    db.blocks_ = std::move(blocks);
    return {};
}

TimetableDb::BlockCheck::BlockCheck(std::size_t end, std::size_t sealOffset, std::uint32_t shift, std::uint32_t count)
    : end_(end), sealOffset_(sealOffset), shift_(shift), count_(count),
      passed_(new std::atomic<std::uint64_t>[(count + 63) / 64] {}),
      failed_(new std::atomic<std::uint64_t>[(count + 63) / 64] {}) {}

bool TimetableDb::BlockCheck::checkBlock(const char* base, std::size_t block, int table) {
    if (bit(passed_, block)) return true;
    if (bit(failed_, block)) return false;
    if (blockChecksum(base, end_, shift_, block) == storedBlockChecksum(base, sealOffset_, block)) {
        set(passed_, block);
        return true;
    }
    set(failed_, block);
    int none = -1;
    damagedTable_.compare_exchange_strong(none, table, std::memory_order_acq_rel);
    return false;
}

bool TimetableDb::BlockCheck::check(const char* base, std::size_t at, std::size_t width, int table) {
    bool ok = true;
    for (std::size_t b = at >> shift_; b <= (at + width - 1) >> shift_; ++b) ok = checkBlock(base, b, table) && ok;
    return ok;
}

bool TimetableDb::BlockCheck::checkAll(const char* base) {
    bool ok = true;
    const TableExtents e = tableExtents(base);
    for (std::size_t b = 0; b < count_; ++b) {
        if (bit(passed_, b)) continue;
        // The table the block's first byte belongs to names it.
        const std::size_t first = b << shift_;
        int table = 0;
        for (int t = 0; t < kTableCount; ++t)
            if (e.offset[t] <= first) table = t;
        ok = checkBlock(base, b, table) && ok;
    }
    return ok;
}

LoadError TimetableDb::damage() const {
    const int table = blocks_ ? blocks_->damagedTable() : -1;
    if (table < 0) return {};
    return damaged("table " + std::string(kTableName[table]) + " does not match its seal");
}

LoadError TimetableDb::checkAllBlocks() const {
    if (blocks_) blocks_->checkAll(base_);
    return damage();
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
    blocks_.reset();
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
