/*
 * Checks ScreenBuffer, a grid of character cells with a cursor, current colours, a window of rows
 * that follows the cursor and a view that can be moved over the buffer apart from the window. The
 * table cases each act on a fresh buffer of 5 columns, 4 rows and a 2-row window, then inspect it
 * through a const reference. The standalone tests cover refused cursor positions, drawing past the
 * right edge, Resize and BlankRow, repeated scrolling, the view, wide characters and combining
 * marks, After, BlankBetween and ScrolledRows. RowText and CellsOf flatten a row into a string so
 * that expectations can be written as literals.
 */
#include "platform/console/screen_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/errors.h"

namespace {

// The end-to-end memory scan looks for text on the screen as characters this many bytes apart
// (tests/support/secret_needles.py): a change of the cell's layout must change it there too.
static_assert(sizeof(Platform::Cell) == 20);

using Platform::ConsoleColor;
using Platform::ScreenBuffer;

// Reads as many cells as the current Width, so after a Resize the hidden columns drop out of the
// string. Each character is cut to a char, which gives readable results only for ASCII text; the
// wide-character cases use CellsOf instead.
std::string RowText(const ScreenBuffer& buffer, int row) {
    std::string text;
    for (int column = 0; column < buffer.Width(); ++column) {
        text += static_cast<char>(buffer.At(column, row).ch);
    }
    return text;
}

// One table row. The generator at the end of the instantiation turns name into the test's name,
// act changes the buffer, and check inspects it without being able to change it.
struct WriteCase {
    const char* name;
    std::function<void(ScreenBuffer&)> act;
    std::function<void(const ScreenBuffer&)> check;
};

// A 5-column buffer of 4 rows, window 2 rows high.
class ScreenBufferCases : public testing::TestWithParam<WriteCase> {};

// Each instance builds its own buffer, so no case sees state that another case left behind.
TEST_P(ScreenBufferCases, Behaves) {
    ScreenBuffer buffer(5, 2, 4);
    GetParam().act(buffer);
    GetParam().check(buffer);
}

// GoogleTest requires generated names to be unique and made only of letters, digits and
// underscores, which is why each case name is a single CamelCase word.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenBufferCases,
    testing::Values(
        WriteCase{"WrapsAtTheRightEdge",
                  [](ScreenBuffer& b) { b.Write(U"abcdefg"); },
                  [](const ScreenBuffer& b) {
                      // Seven characters in five columns: a to e fill row 0 and f and g go to row
                      // 1, leaving the cursor at column 2 of row 1.
                      EXPECT_EQ(RowText(b, 0), "abcde");
                      EXPECT_EQ(RowText(b, 1), "fg   ");
                      EXPECT_EQ(b.Cursor().column, 2);
                      EXPECT_EQ(b.Cursor().row, 1);
                  }},
        WriteCase{"FullRowMovesTheCursorToTheNextRow",
                  [](ScreenBuffer& b) { b.Write(U"abcde"); },
                  [](const ScreenBuffer& b) {
                      // Filling the row exactly moves the cursor on at once, rather than holding
                      // it past the last column.
                      EXPECT_EQ(b.Cursor().column, 0);
                      EXPECT_EQ(b.Cursor().row, 1);
                  }},
        WriteCase{"NewLineStartsTheNextRow",
                  [](ScreenBuffer& b) { b.Write(U"ab\ncd"); },
                  [](const ScreenBuffer& b) {
                      EXPECT_EQ(RowText(b, 0), "ab   ");
                      EXPECT_EQ(RowText(b, 1), "cd   ");
                  }},
        WriteCase{"BackspaceStepsBackWithoutErasing",
                  [](ScreenBuffer& b) { b.Write(U"abc\b\bX"); },
                  [](const ScreenBuffer& b) {
                      // After abc the cursor is at 3. Two backspaces bring it to 1, X overwrites
                      // b, and c remains because backspace erases nothing.
                      EXPECT_EQ(RowText(b, 0), "aXc  ");
                      EXPECT_EQ(b.Cursor().column, 2);
                  }},
        WriteCase{"BackspaceAtColumnZeroStays",
                  [](ScreenBuffer& b) { b.Write(U"ab\n\bX"); },
                  [](const ScreenBuffer& b) {
                      // The backspace at the start of row 1 does not go back onto row 0, so X
                      // lands at column 0 of row 1.
                      EXPECT_EQ(RowText(b, 0), "ab   ");
                      EXPECT_EQ(RowText(b, 1), "X    ");
                  }},
        WriteCase{"BellIsCountedNotDrawn",
                  [](ScreenBuffer& b) { b.Write(U"a\ab\a"); },
                  [](const ScreenBuffer& b) {
                      EXPECT_EQ(RowText(b, 0), "ab   ");
                      // TakeBells cannot be called through the const reference the check receives,
                      // so the cast is needed. Two bells give 2, and neither takes a cell.
                      EXPECT_EQ(const_cast<ScreenBuffer&>(b).TakeBells(), 2);
                  }},
        WriteCase{"WritingPastTheLastRowScrollsTheBuffer",
                  [](ScreenBuffer& b) { b.Write(U"r0\nr1\nr2\nr3\nr4"); },
                  [](const ScreenBuffer& b) {
                      // The line break after r3 on the last row scrolls once, dropping r0. r4 then
                      // lands on row 3, and the 2-row window ends there, so its top is 3 - 2 + 1 =
                      // 2.
                      EXPECT_EQ(RowText(b, 0), "r1   ");
                      EXPECT_EQ(RowText(b, 2), "r3   ");
                      EXPECT_EQ(RowText(b, 3), "r4   ");
                      EXPECT_EQ(b.Cursor().row, 3);
                      EXPECT_EQ(b.WindowTop(), 2);
                  }},
        WriteCase{"WindowFollowsTheCursorDown",
                  [](ScreenBuffer& b) { b.Write(U"a\nb\nc"); },
                  [](const ScreenBuffer& b) { EXPECT_EQ(b.WindowTop(), 1); }},
        WriteCase{"WindowFollowsTheCursorUp",
                  [](ScreenBuffer& b) {
                      // The cursor ends on row 3, which puts the window top at 2; moving the
                      // cursor to row 0 must pull the window up to include it.
                      b.Write(U"a\nb\nc\nd");
                      b.SetCursor(0, 0);
                  },
                  [](const ScreenBuffer& b) { EXPECT_EQ(b.WindowTop(), 0); }},
        WriteCase{"ClearBlanksInTheCurrentColoursAndGoesHome",
                  [](ScreenBuffer& b) {
                      // Three rows are written before clearing, so the clear visibly blanks text
                      // outside the 2-row window too.
                      b.Write(U"abc\ndef\nghi");
                      b.SetBackground(ConsoleColor::DarkBlue);
                      b.Clear();
                  },
                  [](const ScreenBuffer& b) {
                      EXPECT_EQ(RowText(b, 0), "     ");
                      EXPECT_EQ(RowText(b, 2), "     ");
                      // The last cell of the last row takes the background set just before Clear,
                      // so the blanks use the current colours across the whole buffer.
                      EXPECT_EQ(b.At(4, 3).background, ConsoleColor::DarkBlue);
                      EXPECT_EQ(b.Cursor().column, 0);
                      EXPECT_EQ(b.Cursor().row, 0);
                      EXPECT_EQ(b.WindowTop(), 0);
                  }},
        WriteCase{"WrittenCellsTakeTheCurrentColours",
                  [](ScreenBuffer& b) {
                      // a is written in the default colours, b in red on yellow, and c after
                      // ResetColors; each cell keeps the colours that were current when it was
                      // written.
                      b.Write(U"a");
                      b.SetForeground(ConsoleColor::Red);
                      b.SetBackground(ConsoleColor::Yellow);
                      b.Write(U"b");
                      b.ResetColors();
                      b.Write(U"c");
                  },
                  [](const ScreenBuffer& b) {
                      EXPECT_EQ(b.At(0, 0).foreground, ConsoleColor::Default);
                      EXPECT_EQ(b.At(1, 0).foreground, ConsoleColor::Red);
                      EXPECT_EQ(b.At(1, 0).background, ConsoleColor::Yellow);
                      EXPECT_EQ(b.At(2, 0).foreground, ConsoleColor::Default);
                      EXPECT_EQ(b.At(2, 0).background, ConsoleColor::Default);
                      EXPECT_EQ(b.Foreground(), ConsoleColor::Default);
                  }},
        WriteCase{"SetCursorInsideMovesIt",
                  [](ScreenBuffer& b) { b.SetCursor(4, 3); },
                  [](const ScreenBuffer& b) {
                      // The bottom-right cell is a valid position, and the window moves so that
                      // its bottom row is row 3: top 3 - 2 + 1 = 2.
                      EXPECT_EQ(b.Cursor().column, 4);
                      EXPECT_EQ(b.Cursor().row, 3);
                      EXPECT_EQ(b.WindowTop(), 2);
                  }}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(ScreenBuffer, CursorOutsideTheBufferIsOutOfRange) {
    struct Position {
        int column;
        int row;
    };
    // Negative coordinates, a row equal to the row count and very large values are refused. A
    // column equal to the width is absent from this list because that position is accepted, as the
    // clipping test shows.
    for (const Position p : {Position{-1, 0}, Position{0, -1}, Position{0, 4}, Position{32767, 0},
                             Position{0, 32767}}) {
        ScreenBuffer buffer(5, 2, 4);
        buffer.Write(U"ab");
        EXPECT_THROW(buffer.SetCursor(p.column, p.row), Program::OutOfRangeError)
            << p.column << "," << p.row;
        // Checked after each refusal: the cursor is still where ab left it.
        EXPECT_EQ(buffer.Cursor().column, 2) << "a refused position leaves the cursor";
    }
    // Coordinates above 32766 are refused even where the buffer would be large enough.
    ScreenBuffer wide(40000, 2, 2);
    // 32766 is the largest coordinate accepted, even in a buffer 40000 columns wide.
    EXPECT_NO_THROW(wide.SetCursor(32766, 0));
    EXPECT_THROW(wide.SetCursor(32767, 0), Program::OutOfRangeError);
}

TEST(ScreenBuffer, DrawingRightOfTheBufferIsClipped) {
    // A screen that read the width before the window was narrowed draws right of the buffer:
    // nothing lands there, nothing wraps onto the rows below, and a line break or a new position
    // goes on as usual.
    ScreenBuffer buffer(5, 2, 4);
    buffer.Write(U"ab\n12");
    // Column 5 is one past the last column of a 5-column buffer, and it is accepted.
    EXPECT_NO_THROW(buffer.SetCursor(5, 0));
    // None of x, y and z is stored and none wraps onto row 1, so both rows keep their text and the
    // cursor stays on row 0.
    buffer.Write(U"xyz");
    EXPECT_EQ(RowText(buffer, 0), "ab   ");
    EXPECT_EQ(RowText(buffer, 1), "12   ");
    EXPECT_EQ(buffer.Cursor().row, 0);
    // From column 9, q is dropped, the backspace only steps to 8, which is still outside, and w is
    // dropped. The line break then starts row 2 at column 0, where next is written.
    buffer.SetCursor(9, 1);
    buffer.Write(U"q\bw\nnext");
    EXPECT_EQ(RowText(buffer, 1), "12   ");
    EXPECT_EQ(RowText(buffer, 2), "next ");
    // Text that starts inside the buffer still wraps at its edge.
    buffer.SetCursor(3, 2);
    // From column 3, u and v fill columns 3 and 4, and w wraps to row 3.
    buffer.Write(U"uvw");
    EXPECT_EQ(RowText(buffer, 2), "nexuv");
    EXPECT_EQ(RowText(buffer, 3), "w    ");
}

TEST(ScreenBuffer, ResizeKeepsTextAndTheCursorInTheWindow) {
    ScreenBuffer buffer(5, 2, 10);
    // The cursor ends on row 3, with the window over rows 2 and 3.
    buffer.Write(U"abcd\n1\n2\n3");
    // Narrowing to 3 columns hides d, and the 3-row window keeps row 3 as its bottom, so its top
    // becomes 1.
    buffer.Resize(3, 3);
    EXPECT_EQ(RowText(buffer, 0), "abc");
    EXPECT_EQ(buffer.Cursor().row, 3);
    // The window's bottom row stays, so the row above shows again.
    EXPECT_EQ(buffer.WindowTop(), 1);
    EXPECT_EQ(buffer.WindowHeight(), 3);
}

TEST(ScreenBuffer, ATallerWindowShowsTheRowsThatScrolledAwayAsFarAsTheBufferGoes) {
    ScreenBuffer buffer(4, 2, 10);
    // Six lines on rows 0 to 5 leave the cursor on row 5 and the 2-row window at top 4.
    buffer.Write(U"0\n1\n2\n3\n4\n5");
    ASSERT_EQ(buffer.WindowTop(), 4);
    // A 5-row window keeps row 5 at its bottom: top 5 - 5 + 1 = 1.
    buffer.Resize(4, 5);
    EXPECT_EQ(buffer.WindowTop(), 1);
    // A 9-row window would start at row -3, so its top is held at 0.
    buffer.Resize(4, 9);
    EXPECT_EQ(buffer.WindowTop(), 0) << "not above the first row";
    // A shorter window keeps its top while the cursor stays in it.
    buffer.Resize(4, 7);
    // The cursor on row 5 is inside rows 0 to 6, so the top stays 0.
    EXPECT_EQ(buffer.WindowTop(), 0);
    // Rows 0 to 2 no longer contain cursor row 5, so the top moves to 5 - 3 + 1 = 3, and the
    // cursor is left where it was.
    buffer.Resize(4, 3);
    EXPECT_EQ(buffer.WindowTop(), 3);
    EXPECT_EQ(buffer.Cursor().row, 5);
}

TEST(ScreenBuffer, BlankRowClearsEveryColumnInTheCurrentColoursAndLeavesTheCursor) {
    ScreenBuffer buffer(5, 2, 4);
    // Ten characters fill rows 0 and 1 exactly and leave the cursor on row 2, column 0; narrowing
    // then hides columns 3 and 4.
    buffer.Write(U"abcdefghij");
    buffer.Resize(3, 2);
    buffer.SetBackground(ConsoleColor::DarkRed);
    buffer.SetCursor(1, 1);
    // Blanks row 0 in the current DarkRed background, including the two hidden columns, and does
    // not move the cursor.
    buffer.BlankRow(0);
    EXPECT_EQ(RowText(buffer, 0), "   ");
    EXPECT_EQ(buffer.At(2, 0).background, ConsoleColor::DarkRed) << "the last column";
    EXPECT_EQ(RowText(buffer, 1), "fgh");
    EXPECT_EQ(buffer.Cursor().column, 1);
    EXPECT_EQ(buffer.Cursor().row, 1);
    // Widening again shows row 0 blank in all 5 columns, while row 1 gets its hidden ij back.
    buffer.Resize(5, 2);
    EXPECT_EQ(RowText(buffer, 0), "     ") << "hidden columns are blanked too";
    EXPECT_EQ(RowText(buffer, 1), "fghij");
    // Row 4 is one past the last of 4 rows.
    EXPECT_THROW(buffer.BlankRow(4), Program::OutOfRangeError);
    EXPECT_THROW(buffer.BlankRow(-1), Program::OutOfRangeError);
}

TEST(ScreenBuffer, NarrowingHidesColumnsThatWideningShowsAgainUnlessTheRowWasWritten) {
    // After scrolling, so that the rows kept are the logical ones, not the stored order.
    ScreenBuffer buffer(6, 2, 3);
    // The trailing line break scrolls once, so gone is dropped, and the rows become abcde, 12345
    // and a blank cursor row.
    buffer.Write(U"gone\nabcde\n12345\n");
    buffer.Resize(3, 2);
    EXPECT_EQ(RowText(buffer, 0), "abc");
    buffer.SetCursor(0, 1);
    // X overwrites the 1 of row 1 while only 3 columns are shown.
    buffer.Write(U"X");
    // Widening to 8 columns brings back de on row 0, which was not written while narrow, while row
    // 1 loses its hidden 45. Columns 6 and 7, beyond the first width, are blank.
    buffer.Resize(8, 2);
    EXPECT_EQ(RowText(buffer, 0), "abcde   ");
    // A row written while narrow shows no old tail beside the new text.
    EXPECT_EQ(RowText(buffer, 1), "X23     ");
    // Clearing blanks the hidden columns too.
    buffer.Resize(2, 2);
    // Clear at a width of 2 must also blank every column hidden at that width.
    buffer.Clear();
    buffer.Resize(8, 2);
    EXPECT_EQ(RowText(buffer, 0), std::string(8, ' '));
}

}  // namespace

namespace {

TEST(ScreenBuffer, ScrollingManyTimesKeepsTheRowsInOrder) {
    ScreenBuffer buffer(4, 2, 3);
    // Each line ends with a break, so from the third line on, every break scrolls the 3-row
    // buffer. That makes eight scrolls, leaving 8 and 9 above a blank cursor row.
    for (int line = 0; line < 10; ++line) {
        buffer.Write(std::u32string(1, static_cast<char32_t>(U'0' + line)) + U"\n");
    }
    EXPECT_EQ(RowText(buffer, 0), "8   ");
    EXPECT_EQ(RowText(buffer, 1), "9   ");
    EXPECT_EQ(RowText(buffer, 2), "    ");
    // Resize and Clear after repeated scrolling must still find rows by their logical position.
    buffer.Resize(3, 2);
    EXPECT_EQ(RowText(buffer, 0), "8  ");
    EXPECT_EQ(RowText(buffer, 1), "9  ");
    buffer.Clear();
    // Clear moved the cursor to row 0, column 0, so ab starts there.
    buffer.Write(U"ab");
    EXPECT_EQ(RowText(buffer, 0), "ab ");
}

}  // namespace

namespace {

TEST(ScreenBuffer, TheViewMovesOverTheBufferAndStaysOnItsTextUntilBroughtBack) {
    ScreenBuffer buffer(4, 2, 6);
    // The cursor ends on row 4, so the 2-row window starts at row 3.
    buffer.Write(U"r0\nr1\nr2\nr3\nr4");
    ASSERT_EQ(buffer.WindowTop(), 3);
    EXPECT_EQ(buffer.ViewTop(), 3) << "the view is the window";
    // MoveView takes rows first, then columns. The view top goes from 3 to 1, and a further 5 rows
    // up is held at row 0.
    buffer.MoveView(-2, 0);
    EXPECT_EQ(buffer.ViewTop(), 1);
    buffer.MoveView(-5, 0);
    EXPECT_EQ(buffer.ViewTop(), 0) << "not above the first row";
    EXPECT_EQ(buffer.WindowTop(), 3) << "the window stays";
    // Writing moves the window, not the view; scrolling the buffer moves the view's text with it.
    buffer.SetCursor(0, 5);
    buffer.Write(U"r5");
    EXPECT_EQ(buffer.ViewTop(), 0);
    buffer.MoveView(1, 0);
    // The break on the last row scrolls the buffer up one row. The view, which was at row 1
    // showing r1, follows that text to row 0.
    buffer.Write(U"\nr6");
    EXPECT_EQ(RowText(buffer, 0), "r1  ");
    EXPECT_EQ(buffer.ViewTop(), 0);
    EXPECT_EQ(buffer.WindowTop(), 4);
    // Not below the window; reaching it is being back.
    buffer.MoveView(10, 0);
    EXPECT_EQ(buffer.ViewTop(), 4);
    EXPECT_FALSE(buffer.ViewToWindow());
    // One row above the window, ViewToWindow gives true and puts the view top back on the window
    // top.
    buffer.MoveView(-1, 0);
    EXPECT_TRUE(buffer.ViewToWindow());
    EXPECT_EQ(buffer.ViewTop(), buffer.WindowTop());
}

TEST(ScreenBuffer, TheViewReachesColumnsANarrowedWindowHides) {
    ScreenBuffer buffer(8, 2, 4);
    // Eight characters fill row 0 of 8 columns. After narrowing to 5, the row keeps its 8 cells,
    // with 3 of them hidden.
    buffer.Write(U"abcdefgh");
    buffer.Resize(5, 2);
    EXPECT_EQ(buffer.ViewLeft(), 0);
    buffer.MoveView(0, 2);
    EXPECT_EQ(buffer.ViewLeft(), 2);
    // The view's left column stops at 8 - 5 = 3, so its last shown column is 7, which At still
    // reads as h.
    buffer.MoveView(0, 10);
    EXPECT_EQ(buffer.ViewLeft(), 3) << "up to the last column a row keeps";
    EXPECT_EQ(buffer.At(buffer.ViewLeft() + 4, 0).ch, U'h');
    buffer.MoveView(0, -10);
    EXPECT_EQ(buffer.ViewLeft(), 0);
    // A resize or a clear brings the view back.
    buffer.MoveView(-1, 1);
    buffer.Resize(6, 2);
    EXPECT_EQ(buffer.ViewLeft(), 0);
    EXPECT_EQ(buffer.ViewTop(), buffer.WindowTop());
    buffer.MoveView(0, 1);
    buffer.Clear();
    EXPECT_EQ(buffer.ViewLeft(), 0);
}

}  // namespace

namespace {

// A row as cells: each cell's character (a wide character's right half as '>') and its marks.
std::u32string CellsOf(const ScreenBuffer& buffer, int row) {
    std::u32string cells;
    for (int column = 0; column < buffer.Width(); ++column) {
        const Platform::Cell& cell = buffer.At(column, row);
        // A right half is shown as '>'. Mark slots holding 0 are skipped, and '|' ends each cell
        // so that cells and their marks stay apart in the string.
        cells += cell.ch == Platform::kWideRightHalf ? U'>' : cell.ch;
        for (const char32_t mark : cell.marks) {
            if (mark != 0) cells += mark;
        }
        cells += U'|';
    }
    return cells;
}

// Wide characters (Hangul, CJK, emoji) take two cells, combining marks join the cell before them,
// as a terminal shows them; in a 5-column buffer.
TEST(ScreenBuffer, CellsAreCountedAsATerminalCountsThem) {
    // row0 and row1 are the expected CellsOf strings; cursorColumn and cursorRow are where Write
    // must leave the cursor.
    struct Case {
        const char* name;
        std::u32string text;
        std::u32string row0;
        std::u32string row1;
        int cursorColumn;
        int cursorRow;
    };
    // In WideAtTheLastColumnWraps, abcd take columns 0 to 3, and the wide character needs two
    // cells where one is left, so column 4 stays blank and it goes to row 1, leaving the cursor at
    // 2. In WideOverHalvesOfTwoWides, the dot at column 0 blanks column 1, and the second
    // character, at columns 1 and 2, blanks the old right half at 3. Five replaced cells fill the
    // row, sending the cursor to row 1.
    const std::vector<Case> cases = {
        {"Narrow", U"ab\u00e9", U"a|b|\u00e9| | |", U" | | | | |", 3, 0},
        {"WideTakesTwoCells", U"a\ud55cb", U"a|\ud55c|>|b| |", U" | | | | |", 4, 0},
        {"Emoji", U"\U0001F511x", U"\U0001F511|>|x| | |", U" | | | | |", 3, 0},
        {"CombiningMarkJoinsTheCellBefore", U"e\u0301\u0323x", U"e\u0301\u0323|x| | | |", U" | | | | |", 2, 0},
        {"MarkOnAWideCharacter", U"\ud55c\u0301", U"\ud55c\u0301|>| | | |", U" | | | | |", 2, 0},
        {"MarksBeyondTwoAreDropped", U"a\u0301\u0302\u0303", U"a\u0301\u0302| | | | |", U" | | | | |", 1, 0},
        {"WideAtTheLastColumnWraps", U"abcd\ud55c", U"a|b|c|d| |", U"\ud55c|>| | | |", 2, 1},
        {"WideFillingTheRowMovesToTheNextRow", U"abc\ud55c", U"a|b|c|\ud55c|>|", U" | | | | |", 0, 1},
        {"MarkAfterAWrapJoinsTheRowAbove", U"abcde\u0301", U"a|b|c|d|e\u0301|", U" | | | | |", 0, 1},
        {"NarrowOverALeftHalfBlanksTheRightHalf", U"\ud55c\rx", U"x| | | | |", U" | | | | |", 1, 0},
        {"NarrowOverARightHalfBlanksTheLeftHalf", U"\ud55c\bx", U" |x| | | |", U" | | | | |", 2, 0},
        {"WideOverHalvesOfTwoWides", U"\ud55c\ud55c\r.\u4e2d", U".|\u4e2d|>| | |", U" | | | | |", 3, 0},
        {"WhatMayNotBeShownIsReplaced", std::u32string{U'a', 0xD800, U'\u2028', 0xE000, 0x110000},
         U"a|\uFFFD|\uFFFD|\uFFFD|\uFFFD|", U" | | | | |", 0, 1},
        {"AJoinerJoinsTheCellBefore", U"a\u200Db", U"a\u200D|b| | | |", U" | | | | |", 2, 0},
    };
    for (const Case& c : cases) {
        // A fresh buffer per case. The name goes into each failure message because the loop gives
        // the cases no separate test names.
        ScreenBuffer buffer(5, 2, 4);
        buffer.Write(c.text);
        EXPECT_EQ(CellsOf(buffer, 0), c.row0) << c.name;
        EXPECT_EQ(CellsOf(buffer, 1), c.row1) << c.name;
        EXPECT_EQ(buffer.Cursor().column, c.cursorColumn) << c.name;
        EXPECT_EQ(buffer.Cursor().row, c.cursorRow) << c.name;
    }
}

}  // namespace

namespace {

// After is where Write leaves the cursor, at every column of every small width, for a character
// of each width: the echo of a typed line relies on it for rows that scrolled away.
TEST(ScreenBuffer, AfterIsWhereWriteLeavesTheCursor) {
    for (int width = 1; width <= 4; ++width) {
        // Columns run up to the width itself, which is the accepted position past the last column.
        for (int column = 0; column <= width; ++column) {
            for (const char32_t ch : {U'a', U'\ud55c', U'\u0301', U'\uFFFD'}) {
                SCOPED_TRACE(std::to_string(width) + " columns, at " + std::to_string(column) + ", U+" +
                             std::to_string(static_cast<unsigned>(ch)));
                ScreenBuffer buffer(width, 4, 4);
                buffer.SetCursor(column, 1);
                buffer.Write(std::u32string(1, ch));
                // From a position and one character, After predicts where Write would leave the
                // cursor, without writing anything.
                const Platform::CursorPosition after = buffer.After({column, 1}, ch);
                EXPECT_EQ(after.column, buffer.Cursor().column);
                EXPECT_EQ(after.row, buffer.Cursor().row);
                // From row -5, After must move by the same number of rows as from row 1, so it
                // does not check the row against the buffer.
                EXPECT_EQ(buffer.After({column, -5}, ch).row - -5, after.row - 1) << "any row, even above the buffer";
            }
        }
    }
}

TEST(ScreenBuffer, BlankBetweenBlanksFromOnePositionUpToAnotherAndNoMore) {
    ScreenBuffer buffer(4, 4, 4);
    // Fourteen characters in 4 columns give abcd, efgh, ijkl and mn, with the cursor at column 2
    // of row 3.
    buffer.Write(U"abcdefghijklmn");
    buffer.SetForeground(ConsoleColor::Red);
    // The start is included and the end is not: c, d, all of row 1 and i are blanked in the red
    // foreground, and j stays.
    buffer.BlankBetween({2, 0}, {1, 2});
    EXPECT_EQ(RowText(buffer, 0), "ab  ");
    EXPECT_EQ(RowText(buffer, 1), "    ");
    EXPECT_EQ(RowText(buffer, 2), " jkl");
    EXPECT_EQ(RowText(buffer, 3), "mn  ");
    EXPECT_EQ(buffer.At(3, 1).foreground, ConsoleColor::Red);
    // BlankBetween leaves the cursor where the writing put it.
    EXPECT_EQ(buffer.Cursor().column, 2);
    EXPECT_EQ(buffer.Cursor().row, 3);
    // Rows outside the buffer are passed over.
    buffer.BlankBetween({1, -2}, {2, 9});
    // Rows -2 and -1 and those past row 3 are skipped. Row 3 lies wholly between the two
    // positions, so mn is blanked.
    EXPECT_EQ(RowText(buffer, 3), "    ");
}

TEST(ScreenBuffer, ScrolledRowsCountsEveryRowTheBufferMovedUp) {
    ScreenBuffer buffer(4, 2, 3);
    // Three lines fill the three rows without scrolling.
    buffer.Write(U"a\nb\nc");
    EXPECT_EQ(buffer.ScrolledRows(), 0u);
    // Each break on the last row scrolls once, after c, after d and after e, which gives 3 and
    // leaves d at the top.
    buffer.Write(U"\nd\ne\n");
    EXPECT_EQ(buffer.ScrolledRows(), 3u);
    EXPECT_EQ(RowText(buffer, 0), "d   ");
}

}  // namespace
