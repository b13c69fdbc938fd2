/*
 * Tests ClearBufferRow on a TestConsole installed through Platform::ScopedConsole. The cleared row
 * must be blank and painted in the current background colour up to its last column, the row above
 * must stay untouched, and the cursor must stay on that row with the window still showing it. Rows
 * outside the buffer throw OutOfRangeError.
 */
#include "ui/console_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;
using Program::ClearBufferRow;
using Program::LeaveCursor;

TEST(ClearBufferRow, BlanksEveryColumnWithoutMovingToTheNextRow) {
    struct Case {
        int row;
        LeaveCursor leave;
        int cursorColumn;
    };
    // The last buffer row too: clearing it must not scroll the buffer.
    for (const Case c : {Case{3, LeaveCursor::AtRowStart, 0}, Case{3, LeaveCursor::AfterSpaces, 9},
                         Case{49, LeaveCursor::AtRowStart, 0}, Case{49, LeaveCursor::AfterSpaces, 9}}) {
        // Ten columns and fifty buffer rows, as the writes and the range test below assume.
        TestConsole console(10, 5, 50);
        Platform::ScopedConsole scoped(console);
        // A full row reaches the last column (the buffer's last row cannot be filled without
        // scrolling).
        for (int row = c.row - 1; row <= c.row + 1 && row < 50; ++row) {
            console.SetCursorPosition(0, row);
            // For row 3, rows 2 and 4 get nine x's and row 3 gets ten; for row 49, rows 48 and 49
            // get nine.
            console.Write(std::string(row == c.row && row < 49 ? 10 : 9, 'x'));
        }
        console.SetBackgroundColor(ConsoleColor::DarkBlue);
        ClearBufferRow(c.row, c.leave);
        EXPECT_EQ(console.Row(c.row), "") << c.row;
        EXPECT_EQ(console.BackgroundAt(9, c.row), ConsoleColor::DarkBlue) << "the last column, row " << c.row;
        EXPECT_EQ(console.Row(c.row - 1), std::string(9, 'x')) << c.row;
        EXPECT_EQ(console.GetCursorPosition().row, c.row);
        EXPECT_EQ(console.GetCursorPosition().column, c.cursorColumn);
        // A window that no longer holds the row would mean the clear scrolled the buffer.
        EXPECT_LE(console.WindowTop(), c.row);
        EXPECT_GT(console.WindowTop() + console.WindowHeight(), c.row);
    }
}

TEST(ClearBufferRow, RowOutsideTheBufferIsOutOfRange) {
    TestConsole console(10, 5, 50);
    Platform::ScopedConsole scoped(console);
    // Fifty is one past the last row index.
    EXPECT_THROW(ClearBufferRow(50), Program::OutOfRangeError);
    EXPECT_THROW(ClearBufferRow(-1), Program::OutOfRangeError);
}

}  // namespace
