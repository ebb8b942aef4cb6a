// Output held back in blocks comes out whole and in order, however it was written.
#include "cli/held_output.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace mocheng::cli {
namespace {

TEST(HeldOutput, GivesBackEverythingInOrderAcrossItsBlocks) {
    std::mt19937 random(11);
    std::string expected;
    HeldStream held;
    // Single characters, short and long writes, one of megabytes, and a piece that ends
    // exactly where the first block does (16 KiB).
    auto put = [&](const std::string& piece, bool asText) {
        expected += piece;
        if (asText)
            held << piece;
        else
            held.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    };
    put(std::string(4096, 'a'), false);
    put(std::string(12288, 'b'), true);
    held << 'c' << 42;
    expected += "c42";
    for (int i = 0; i < 3000; ++i) {
        std::string piece(std::uniform_int_distribution<std::size_t>(0, 700)(random), static_cast<char>('d' + i % 20));
        put(piece, i % 2 == 0);
    }
    put(std::string(3 << 20, 'z'), false);
    put("end\n", true);

    std::ostringstream out;
    held.writeTo(out);
    EXPECT_TRUE(out.str() == expected) << out.str().size() << " bytes against " << expected.size();

    HeldStream empty;
    std::ostringstream none;
    empty.writeTo(none);
    EXPECT_EQ(none.str(), "");
}

} // namespace
} // namespace mocheng::cli
