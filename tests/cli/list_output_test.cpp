// The aligned table of the list: widths of what is printed (two columns a Chinese
// character, an escaped control as its escape), hidden columns left out, and the colours
// of every cell on a terminal.
#include "cli/list_output.h"

#include "text/gb2312.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mocheng::cli {
namespace {

using text::gb;

// Two rows of three columns, where the middle one has width 0 and is the hidden column. The ESC
// byte in "K1\x1b" gives the first column a text that prints longer than it is stored.
query::ResultTable smallTable() {
    query::ResultTable t;
    t.declareColumns(gb("车次,60;隐藏,0;发站,80"));
    const std::vector<std::string> rows[] = {{"G1", "x", gb("北京南")}, {"K1\x1b", "y", gb("沪")}};
    for (const auto& row : rows) {
        const std::vector<std::string_view> texts(row.begin(), row.end());
        t.appendRow(texts);
    }
    t.setCellColours(0, 0, query::rgb(255, 0, 0), query::kDefaultColour);
    // Column numbers count the hidden column too, so 2 is the 发站 cell of the second row.
    t.setCellColours(1, 2, query::rgb(0, 0, 255), query::rgb(211, 211, 211));
    return t;
}

TEST(PrintTable, AlignsWhatIsShownAndColoursEveryCellOnATerminal) {
    const query::ResultTable t = smallTable();
    std::ostringstream plain, coloured;
    printTable(plain, t, false);
    printTable(coloured, t, true);
    // Both columns come out 8 wide: "K1\x1b" printed as an escape takes 6 and 北京南 takes 6, each
    // followed by two blanks. 车次 takes 4, so it gets four blanks.
    EXPECT_EQ(plain.str(), "车次    发站    \n"
                           "G1      北京南  \n"
                           "K1\\x1b  沪      \n");
    const std::string black = "\x1b[38;2;0;0;0m", white = "\x1b[48;2;255;255;255m";
    // The header carries no colour codes. Each cell sets its own text and background colour ahead
    // of its padding, with defaults written out as black on white, and one reset ends the row
    // before the newline.
    EXPECT_EQ(coloured.str(), "车次    发站    \n" + ("\x1b[38;2;255;0;0m" + white) + "G1      " + black + white +
                                  "北京南  \x1b[0m\n" + black + white + "K1\\x1b  " + "\x1b[38;2;0;0;255m" +
                                  "\x1b[48;2;211;211;211m" + "沪      \x1b[0m\n");
}

TEST(PrintTable, ALongListIsPrintedWhole) {
    query::ResultTable t;
    t.declareColumns("n,10");
    std::string expected = "n      \n"; // as wide as "19999", and two blanks
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        const std::string_view texts[] = {n};
        t.appendRow(texts);
        // "19999" sets the width at 5 + 2 = 7, so row 0 is padded with six blanks and row 19999
        // with two.
        expected += n + std::string(7 - n.size(), ' ') + "\n";
    }
    std::ostringstream out;
    printTable(out, t, false);
    EXPECT_TRUE(out.str() == expected) << out.str().size() << " bytes against " << expected.size();
}

// The mixed case 12ab0c has three different bytes, so swapped channels would show, and its 0c
// shows that a leading zero is kept.
TEST(ColourText, WritesRedGreenBlueFromTheLowByte) {
    const struct {
        query::Colour colour;
        const char* text;
    } cases[] = {
        {query::rgb(0, 0, 0), "#000000"},          {query::rgb(255, 255, 255), "#ffffff"},
        {query::rgb(255, 0, 0), "#ff0000"},        {query::rgb(0, 0, 255), "#0000ff"},
        {query::rgb(0x12, 0xab, 0x0c), "#12ab0c"}, {query::kDefaultColour, "#000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(colourText(c.colour), c.text) << c.text;
}

} // namespace
} // namespace mocheng::cli
