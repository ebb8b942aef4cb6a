#pragma once
// Output held back until a command has run (a damaged block found on the way shows only the
// reason), then handed on. An answer of megabytes is never copied to grow, as a string
// stream's buffer is: the first 16 KiB are a heap block (most answers fit it), the rest goes
// into one region of address space reserved for it, of which only what is written is ever
// backed by memory, and where the kernel may use 2 MiB pages. Past the region, or where none
// can be had, blocks of 1 MiB.

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

namespace mocheng::cli {

class HeldOutput : public std::streambuf {
public:
    HeldOutput() = default;
    ~HeldOutput() override;
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Everything written so far, in order.
    void writeTo(std::ostream& out) const;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* s, std::streamsize n) override;

private:
    struct Block {
        char* data;
        std::size_t size;
    };
    Block mapRegion();
    void nextBlock();

    std::vector<Block> blocks_; // the last one is the put area
    std::vector<std::unique_ptr<char[]>> heap_;
    void* region_ = nullptr; // as mapped, before its start was aligned
    std::size_t regionBytes_ = 0;
};

// An ostream over a HeldOutput.
class HeldStream : public std::ostream {
public:
    HeldStream() : std::ostream(&held_) {}
    void writeTo(std::ostream& out) const { held_.writeTo(out); }

private:
    HeldOutput held_;
};

} // namespace mocheng::cli
