#include "cli/held_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace mocheng::cli {
namespace {

constexpr std::size_t kFirstBlock = 16 << 10, kBlock = std::size_t{1} << 20;
// The region: reserved address space, not memory. Where the kernel backs it with 2 MiB
// pages, the first write into each costs one page fault instead of 512 (each about a
// microsecond here; the busiest pair's list is 600 KiB).
constexpr std::size_t kRegion = std::size_t{256} << 20, kHugePage = std::size_t{2} << 20;

} // namespace

HeldOutput::~HeldOutput() {
    if (region_) munmap(region_, regionBytes_);
}

HeldOutput::Block HeldOutput::mapRegion() {
    const std::size_t bytes = kRegion + kHugePage; // room to start on a 2 MiB boundary
    void* raw = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) return {nullptr, 0};
    region_ = raw;
    regionBytes_ = bytes;
    char* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE // Linux
    madvise(start, kRegion, MADV_HUGEPAGE); // only a hint: the region serves without it
#endif
    return {start, kRegion};
}

void HeldOutput::nextBlock() {
    Block next{nullptr, 0};
    if (blocks_.size() == 1 && !region_) next = mapRegion();
    if (!next.data) {
        const std::size_t size = blocks_.empty() ? kFirstBlock : kBlock;
        heap_.push_back(std::make_unique_for_overwrite<char[]>(size));
        next = {heap_.back().get(), size};
    }
    blocks_.push_back(next);
    setp(next.data, next.data + next.size);
}

HeldOutput::int_type HeldOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    nextBlock();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize HeldOutput::xsputn(const char_type* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        // Before the first write both pointers are null and so equal, which brings in the first
        // block.
        if (pptr() == epptr()) nextBlock();
        const std::streamsize part = std::min(n - done, static_cast<std::streamsize>(epptr() - pptr()));
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(part));
        pbump(static_cast<int>(part));
        done += part;
    }
    return n;
}

void HeldOutput::writeTo(std::ostream& out) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const char* start = blocks_[b].data;
        const std::size_t used = b + 1 == blocks_.size() ? static_cast<std::size_t>(pptr() - start) : blocks_[b].size;
        out.write(start, static_cast<std::streamsize>(used));
    }
}

} // namespace mocheng::cli
