#pragma once
// The nineteen record tables of kelu.dll, held as one block of bytes and sliced by index.
// Loaded once at start-up and read-only afterwards.

#include "data/record_layout.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mocheng::data {

inline constexpr std::string_view kProgramVersion = "331";
inline constexpr std::string_view kDefaultDataVersion = "20070323";
inline constexpr std::string_view kDataFileName = "kelu.dll";

// Why a data file cannot be used. `message` is one line, fit to show as it is.
struct LoadError {
    enum class Kind {
        None,
        Missing,
        Unreadable,
        Short,
        Damaged
    };
    Kind kind = Kind::None;
    std::string message;
    explicit operator bool() const { return kind != Kind::None; }
};

// Whether a data file carries the seal of our builder (data/seal.h), and whether it holds.
enum class SealState {
    None,
    Intact,
    Broken
};

// What opening does with a seal that does not hold: refuse the file (the programs), or
// open it all the same and say so (the check, which then looks at the tables).
enum class SealCheck {
    Enforce,
    Report
};

class TimetableDb {
public:
    TimetableDb() = default;
    // Copies share the read-only image.
    TimetableDb(const TimetableDb&) = default;
    TimetableDb& operator=(const TimetableDb&) = default;
    TimetableDb(TimetableDb&&) noexcept = default;
    TimetableDb& operator=(TimetableDb&&) noexcept = default;

    // Opens a whole data file image (copied). On failure the store stays empty (every
    // table has no records) and the error says why.
    LoadError loadBytes(std::span<const std::byte> bytes, SealCheck seal = SealCheck::Enforce);
    LoadError loadBytes(std::string_view bytes, SealCheck seal = SealCheck::Enforce);

    // Opens the file at `path`: a regular file, mapped read-only. The same steps as
    // loadBytes, in time proportional to the bytes of the tables: the header against the
    // file's size, then the seal when there is one. Bytes past the tables and the seal
    // are never read.
    LoadError loadFile(const std::filesystem::path& path, SealCheck seal = SealCheck::Enforce);

    // The text of record `index` of `table`: its bytes up to the first NUL. Empty for a
    // table or an index outside the store, whatever a damaged link asks for. In a file
    // sealed by blocks, the first read of a block checks it; a record of a block that does
    // not match its seal reads as empty, and damage() says so.
    std::string_view readRecord(Table table, long long index) const {
        const auto t = static_cast<int>(table);
        if (t < 0 || t >= kTableCount) return {};
        const TableSlice& s = tables_[t];
        if (index < 0 || index >= s.count) return {};
        const std::size_t at = s.offset + static_cast<std::size_t>(index) * kRecordSize[t];
        if (blocks_ && !blocks_->checked(at, kRecordSize[t]) && !blocks_->check(base_, at, kRecordSize[t], t))
            return {};
        return readReadyRecord(table, index);
    }
    // Whether every record of [first, last] of a table can be read by readReadyRecord: the
    // run lies inside the table and, in a file sealed by blocks, in blocks already checked
    // and passed, so that readRecord would have nothing left to check for any of them.
    bool recordsReady(Table table, long long first, long long last) const {
        const auto t = static_cast<int>(table);
        if (t < 0 || t >= kTableCount) return false;
        const TableSlice& s = tables_[t];
        if (first < 0 || last < first || last >= s.count) return false;
        const std::size_t at = s.offset + static_cast<std::size_t>(first) * kRecordSize[t];
        const std::size_t width = static_cast<std::size_t>(last - first + 1) * kRecordSize[t];
        return !blocks_ || blocks_->checkedRange(at, width);
    }
    // A record of a run that recordsReady approved: the same text as readRecord, without
    // its checks.
    std::string_view readReadyRecord(Table table, long long index) const {
        const auto t = static_cast<int>(table);
        const TableSlice& s = tables_[t];
        const char* p = base_ + s.offset + static_cast<std::size_t>(index) * kRecordSize[t];
        if (!s.hasNul) return {p, static_cast<std::size_t>(kRecordSize[t])};
        return textOf(p, static_cast<std::size_t>(kRecordSize[t]));
    }
    std::string_view readRecord(int table, long long index) const {
        if (table < 0 || table >= kTableCount) return {};
        return readRecord(static_cast<Table>(table), index);
    }

    int recordCount(Table table) const {
        const auto t = static_cast<int>(table);
        return t >= 0 && t < kTableCount ? tables_[t].count : 0;
    }
    int recordCount(int table) const { return table >= 0 && table < kTableCount ? tables_[table].count : 0; }

    // Some record of the table ends early at a NUL byte.
    bool hasNulRecords(Table table) const {
        const auto t = static_cast<int>(table);
        return t >= 0 && t < kTableCount && tables_[t].hasNul;
    }

    // The header's length of a table, as declared (may not be a multiple of the size).
    int declaredLength(Table table) const { return declared_[static_cast<int>(table)]; }

    // The data version formatted with "%ld"; "20070323" until a file is loaded.
    const std::string& dataVersion() const { return dataVersion_; }
    int dataVersionNumber() const { return dataVersionNumber_; }

    // The seal of the file opened, and with SealCheck::Report why a broken one is broken.
    SealState sealState() const { return sealState_; }
    const std::string& sealProblem() const { return sealProblem_; }

    // Damage found since the open: a block read for the first time did not match its seal.
    // The message names the table of the record that was read. No error while none was.
    LoadError damage() const;
    // Checks every block not checked yet (the full check, `--check`); the same as damage().
    LoadError checkAllBlocks() const;

    bool empty() const { return size_ == 0; }
    // Different for every image loaded in this process (0 before the first), so that an
    // index built over the tables can tell that they were loaded again.
    std::uint64_t imageId() const { return imageId_; }
    // The bytes held: the header, the tables and the seal (nothing the file holds past them).
    std::string_view image() const { return {base_, size_}; }

private:
    struct TableSlice {
        std::size_t offset = 0; // from the start of the file image
        int count = 0;
        bool hasNul = false; // some record of the table ends early; others take their width
    };
    template <typename Source>
    friend LoadError openImage(TimetableDb& db, Source& source, SealCheck seal);

    static std::string_view textOf(const char* p, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i)
            if (p[i] == '\0') return {p, i};
        return {p, width};
    }
    void clear();

    // Which blocks of a file sealed by blocks were checked (set bits), and which failed.
    // Shared by the copies of a store; atomic, since readers may run on several threads.
    class BlockCheck {
    public:
        BlockCheck(std::size_t end, std::size_t sealOffset, std::uint32_t shift, std::uint32_t count);
        bool checked(std::size_t at, std::size_t width) const {
            return bit(passed_, at >> shift_) && bit(passed_, (at + width - 1) >> shift_);
        }
        // Every block of bytes [at, at + width) was checked and passed.
        bool checkedRange(std::size_t at, std::size_t width) const {
            for (std::size_t b = at >> shift_; b <= (at + width - 1) >> shift_; ++b)
                if (b >= count_ || !bit(passed_, b)) return false;
            return true;
        }
        // Checks the blocks of bytes [at, at + width); false when one does not match.
        bool check(const char* base, std::size_t at, std::size_t width, int table);
        bool checkAll(const char* base);
        int damagedTable() const { return damagedTable_.load(std::memory_order_acquire); }

    private:
        static bool bit(const std::unique_ptr<std::atomic<std::uint64_t>[]>& words, std::size_t i) {
            return (words[i >> 6].load(std::memory_order_relaxed) >> (i & 63) & 1u) != 0;
        }
        static void set(const std::unique_ptr<std::atomic<std::uint64_t>[]>& words, std::size_t i) {
            words[i >> 6].fetch_or(std::uint64_t(1) << (i & 63), std::memory_order_relaxed);
        }
        bool checkBlock(const char* base, std::size_t block, int table);

        std::size_t end_, sealOffset_;
        std::uint32_t shift_, count_;
        std::unique_ptr<std::atomic<std::uint64_t>[]> passed_, failed_;
        std::atomic<int> damagedTable_{-1};
    };

    std::shared_ptr<const char> owner_; // a mapping of the file, or a copy of the bytes
    const char* base_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t imageId_ = 0;
    std::array<TableSlice, kTableCount> tables_{};
    std::array<int, kTableCount> declared_{};
    std::string dataVersion_{kDefaultDataVersion};
    int dataVersionNumber_ = 20070323;
    SealState sealState_ = SealState::None;
    std::string sealProblem_;
    std::shared_ptr<BlockCheck> blocks_; // null unless sealed by blocks
};

// The data file beside the running program (`programDir` / kelu.dll).
std::filesystem::path dataFilePath(const std::filesystem::path& programDir);

// Reads only the int32 at offset 76 of `file` formatted with "%ld"; the default
// "20070323" when the file cannot be read that far.
std::string readDataVersion(const std::filesystem::path& file);

} // namespace mocheng::data
