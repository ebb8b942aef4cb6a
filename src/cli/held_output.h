#pragma once
// Output held back until a command has run (a damaged block found on the way shows only the
// reason), then handed on. Kept in blocks that double in size: an answer of megabytes is
// never copied to grow, as a string stream's buffer is.

#include <cstddef>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

namespace mocheng::cli {

class HeldOutput : public std::streambuf {
public:
    HeldOutput() = default;
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Everything written so far, in order.
    void writeTo(std::ostream& out) const;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* s, std::streamsize n) override;

private:
    void nextBlock();

    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };
    std::vector<Block> blocks_; // the last one is the put area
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
