/*
 * A stream buffer that collects output in a growing list of memory blocks and copies it to a real
 * stream on request. Single characters arrive through overflow, longer runs through xsputn, and
 * both call nextBlock when the put area is full.
 */
#include "cli/held_output.h"

#include <algorithm>
#include <cstring>

namespace mocheng::cli {
namespace {

// A one-line answer fits the first block; the largest blocks are written in one call each.
constexpr std::size_t kFirstBlock = 4096, kLargestBlock = std::size_t{1} << 20;

} // namespace

void HeldOutput::nextBlock() {
    // Sizes run 4096, 8192, 16384 and so on, reaching 1048576 with the ninth block and staying
    // there.
    const std::size_t size = blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().size, kLargestBlock);
    blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), size});
    char* start = blocks_.back().data.get();
    // Call this only when the current block is full: writeTo counts earlier blocks at their whole
    // size.
    setp(start, start + size);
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
        const char* start = blocks_[b].data.get();
        // The last block is filled up to pptr(). With nothing written there are no blocks and the
        // loop does not run.
        const std::size_t used = b + 1 == blocks_.size() ? static_cast<std::size_t>(pptr() - start) : blocks_[b].size;
        out.write(start, static_cast<std::streamsize>(used));
    }
}

} // namespace mocheng::cli
