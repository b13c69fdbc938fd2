#include "ui/fitted_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Program::BreakLine;
using Program::CellsPerRow;

TEST(FittedLayout, CellsPerRowHoldsWholeCellsUpToTheFullRow) {
    struct Case {
        int width;
        int stride;
        int text;
        int expected;
    };
    // Word cells of 16 columns drawn whole (16) or without their trailing spaces (12); bit groups
    // every 28 columns whose text is at most 27.
    for (const Case c : {Case{96, 16, 16, 6}, Case{95, 16, 16, 5}, Case{200, 16, 16, 6}, Case{80, 16, 16, 5},
                         Case{92, 16, 12, 6}, Case{91, 16, 12, 5}, Case{111, 28, 27, 4}, Case{110, 28, 27, 3},
                         Case{80, 28, 27, 2}, Case{55, 28, 27, 2}, Case{54, 28, 27, 1}, Case{10, 28, 27, 1},
                         Case{0, 16, 16, 1}}) {
        EXPECT_EQ(CellsPerRow(c.width, c.stride, c.text, c.stride == 16 ? 6 : 4), c.expected)
            << c.width << " columns, stride " << c.stride << ", text " << c.text;
    }
    EXPECT_EQ(Program::RowsOfCells(24, 5), 5);
    EXPECT_EQ(Program::RowsOfCells(12, 6), 2);
}

TEST(FittedLayout, BreakLineKeepsALineThatFitsAndBreaksAtItsSeparators) {
    const std::string controls = "[Space] Capture Number | [S] Speed | [H] Hide / Show Timer";
    EXPECT_EQ(BreakLine(controls, " | ", 59), std::vector<std::string>{controls});
    EXPECT_EQ(BreakLine(controls, " | ", 58),
              (std::vector<std::string>{"[Space] Capture Number | [S] Speed", "[H] Hide / Show Timer"}));
    EXPECT_EQ(BreakLine(controls, " | ", 30),
              (std::vector<std::string>{"[Space] Capture Number", "[S] Speed", "[H] Hide / Show Timer"}));
    // A piece longer than the row keeps a row of its own, never cut.
    EXPECT_EQ(BreakLine(controls, " | ", 10),
              (std::vector<std::string>{"[Space] Capture Number", "[S] Speed", "[H] Hide / Show Timer"}));
    // The text between breaks keeps its own spacing; the spaces at a break are dropped.
    const std::string entry = "Bits: ___   [0/1] Enter Bits  [ESC] Cancel";
    EXPECT_EQ(BreakLine(entry, "  ", 32), (std::vector<std::string>{"Bits: ___   [0/1] Enter Bits", "[ESC] Cancel"}));
    EXPECT_EQ(BreakLine(entry, "  ", 20),
              (std::vector<std::string>{"Bits: ___", "[0/1] Enter Bits", "[ESC] Cancel"}));
    EXPECT_EQ(Program::LongestPiece(entry, "  "), 16);
    // Sentences keep their full stops.
    EXPECT_EQ(BreakLine("Up/Down picks a row. Enter selects it.", ". ", 30),
              (std::vector<std::string>{"Up/Down picks a row.", "Enter selects it."}));
    EXPECT_EQ(Program::LongestPiece(controls, " | "), 22);
}

// A row holds cells: a wide character takes two, a combining mark none, whatever its bytes.
TEST(FittedLayout, BreakLineMeasuresRowsInCells) {
    const std::string accented = "Saved To caf\u00e9 cafe\u0301";  // 18 cells, 21 bytes
    EXPECT_EQ(BreakLine(accented, " ", 19), std::vector<std::string>{accented});
    EXPECT_EQ(BreakLine(accented, " ", 18), (std::vector<std::string>{"Saved To caf\u00e9", "cafe\u0301"}));
    const std::string wide = "\u6587\u66f8 \u6587\u66f8";  // 9 cells
    EXPECT_EQ(BreakLine(wide, " ", 10), std::vector<std::string>{wide});
    EXPECT_EQ(BreakLine(wide, " ", 9), (std::vector<std::string>{"\u6587\u66f8", "\u6587\u66f8"}));
    EXPECT_EQ(Program::LongestPiece(wide, " "), 4);
}

}  // namespace
