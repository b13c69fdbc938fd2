/*
 * Tests FrameRenderer, which turns frames taken from a ScreenBuffer into the bytes a terminal
 * needs to show them. A renderer remembers the last frame it drew, so one renderer must see every
 * frame in order. The first frame, and any frame after a resize, resets attributes, homes, clears
 * and draws everything. Later frames send only the cells that changed, with cursor moves and
 * colour codes, then show, move or hide the cursor. The second argument of Frame::FromBuffer
 * decides whether the frame shows the cursor: with false, BellsAndHiddenCursor gets the hide code
 * ESC[?25l.
 */
#include "platform/console/frame_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory/locked_pool.h"

namespace {

using Platform::ConsoleColor;
using Platform::Frame;
using Platform::FrameRenderer;
using Platform::ScreenBuffer;

// No move precedes the show code because the terminal's cursor already stands after "hi", where
// the buffer's cursor is.
TEST(FrameRenderer, FirstFrameIsDrawnWhole) {
    ScreenBuffer buffer(10, 3, 20);
    buffer.Write(U"hi");
    FrameRenderer renderer;
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, true)), "\x1b[0m\x1b[H\x1b[2Jhi\x1b[?25h");
}

// The second frame matches the first in every cell, in the cursor and in its visibility, so the
// diff is empty and nothing is written.
TEST(FrameRenderer, UnchangedFrameSendsNothing) {
    ScreenBuffer buffer(10, 3, 20);
    buffer.Write(U"hello");
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, true));
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, true)), "");
}

// Built without a cursor, so no cursor move or show code follows the X. Only cell (6, 1) differs
// from the first frame.
TEST(FrameRenderer, SendsOnlyChangedCellsWithTheirColours) {
    ScreenBuffer buffer(10, 3, 20);
    buffer.Write(U"abcdefgh\nrow1");
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, false));
    buffer.SetCursor(6, 1);
    buffer.SetForeground(ConsoleColor::Red);
    buffer.Write(U"X");
    // Row 2, column 7 in 1-based terminal coordinates; red foreground is SGR 91.
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, false)), "\x1b[2;7H\x1b[91mX");
}

// Cells 0 and 3 change. The unchanged "bc" between them is sent again rather than a second cursor
// move, giving one move to row 1 (ESC[1H, column 1 implied) and "AbcD".
TEST(FrameRenderer, ShortGapsAreRewrittenInsteadOfJumpedOver) {
    ScreenBuffer buffer(10, 2, 20);
    buffer.Write(U"abcdefgh");
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, false));
    buffer.SetCursor(0, 0);
    buffer.Write(U"A");
    buffer.SetCursor(3, 0);
    buffer.Write(U"D");
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, false)), "\x1b[1HAbcD");
}

// Three lines in a two-row window scroll it, so the window starts at buffer row 1 and "a" is not
// drawn.
TEST(FrameRenderer, WindowScrollAndCursorFollow) {
    ScreenBuffer buffer(5, 2, 20);
    buffer.Write(U"a\nb\nc");
    FrameRenderer renderer;
    const std::string_view bytes = renderer.Render(Frame::FromBuffer(buffer, true));
    // The window shows rows 1 and 2 of the buffer; the cursor stands after "c" on the second row.
    EXPECT_EQ(bytes, "\x1b[0m\x1b[H\x1b[2Jb\x1b[2Hc\x1b[?25h");
    // Buffer row 1 is the window's first row, so column 3 there becomes terminal row 1, column 4.
    // No cell changed, so only the move is sent.
    buffer.SetCursor(3, 1);
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, true)), "\x1b[1;4H");
}

// Column 9 in a 5-wide buffer is clamped by FromBuffer to the last column, 4, which the terminal
// addresses as column 5.
TEST(FrameRenderer, ACursorRightOfTheBufferShowsAtTheLastColumn) {
    ScreenBuffer buffer(5, 2, 20);
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, true));
    buffer.SetCursor(9, 1);
    const Frame frame = Frame::FromBuffer(buffer, true);
    ASSERT_TRUE(frame.cursor.has_value());
    EXPECT_EQ(frame.cursor->column, 4);
    EXPECT_EQ(renderer.Render(frame), "\x1b[2;5H");
}

// MoveView(-1, 0) shifts the view up one row, to buffer rows 0 and 1. Both rows differ from the
// last frame and are redrawn, and the cursor on row 2 falls outside, so it is hidden.
TEST(FrameRenderer, DrawsTheViewAndHidesACursorOutsideIt) {
    ScreenBuffer buffer(5, 2, 20);
    buffer.Write(U"a\nb\nc");
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, true));
    buffer.MoveView(-1, 0);
    const Frame up = Frame::FromBuffer(buffer, true);
    EXPECT_FALSE(up.cursor.has_value()) << "the cursor's row is below the view";
    EXPECT_EQ(renderer.Render(up), "\x1b[1Ha\x1b[2Hb\x1b[?25l");
    buffer.ViewToWindow();
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, true)), "\x1b[1Hb\x1b[2Hc\x1b[?25h");

    // Columns a narrowed window hides, and the cursor moved with them.
    ScreenBuffer narrowed(8, 2, 20);
    // Eight letters in an 8-wide buffer narrowed to 5, then a view moved 3 columns right: the view
    // holds columns 3 to 7, "defgh", and the cursor at column 4 lands on view column 1, terminal
    // column 2. A fresh renderer draws it whole.
    narrowed.Write(U"abcdefgh");
    narrowed.SetCursor(4, 0);
    narrowed.Resize(5, 2);
    narrowed.MoveView(0, 3);
    const Frame right = Frame::FromBuffer(narrowed, true);
    ASSERT_TRUE(right.cursor.has_value());
    EXPECT_EQ(right.cursor->column, 1);
    EXPECT_EQ(FrameRenderer().Render(right), "\x1b[0m\x1b[H\x1b[2Jdefgh\x1b[1;2H\x1b[?25h");
}

// Cell layout: 'a' at 0, the wide character over 1 and 2, 'b' at 3, 'e' with its mark at 4, and
// the cursor at 5. The moves to columns 4 and 6 address cells 3 and 5.
TEST(FrameRenderer, AWideCharacterIsWrittenOnceAndItsCombiningMarksWithIt) {
    ScreenBuffer buffer(6, 2, 10);
    buffer.Write(U"a\ud55cbe\u0301");
    FrameRenderer renderer;
    // The right half writes nothing; after a character outside ASCII the next cell is addressed
    // anew, so the terminal's cursor stays in step whatever width it gives the character.
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, true)),
              "\x1b[0m\x1b[H\x1b[2Ja\xed\x95\x9c\x1b[1;4Hbe\xcc\x81\x1b[1;6H\x1b[?25h");
    // Writing over the right half blanks the left one: both cells are sent.
    buffer.SetCursor(2, 0);
    // After the x the buffer's cursor is at cell 3, where the terminal's cursor stands after " x",
    // so the output ends without a move.
    buffer.Write(U"x");
    EXPECT_EQ(renderer.Render(Frame::FromBuffer(buffer, true)), "\x1b[1;2H x");
}

// Frame cells run row by row across the view's width, so cells[3] is row 0, column 3, and cells[4]
// is row 1, column 0. The wide character sits in cells 3 and 4 until narrowing hides cell 4.
TEST(FrameRenderer, AWideCharacterCutByTheViewsEdgeShowsAsABlank) {
    ScreenBuffer buffer(5, 2, 10);
    buffer.Write(U"abc\ud55c");
    buffer.Resize(4, 2);
    Frame frame = Frame::FromBuffer(buffer, false);
    EXPECT_EQ(frame.cells[3].ch, U' ') << "its right half is hidden";
    buffer.MoveView(0, 1);
    frame = Frame::FromBuffer(buffer, false);
    EXPECT_EQ(frame.cells[2].ch, U'\ud55c');
    EXPECT_EQ(frame.cells[3].ch, Platform::kWideRightHalf);
    buffer.Resize(5, 2);
    buffer.SetCursor(0, 1);
    buffer.Write(U"\ud55cz");
    buffer.Resize(4, 2);
    buffer.MoveView(0, 1);
    frame = Frame::FromBuffer(buffer, false);
    EXPECT_EQ(frame.cells[4].ch, U' ') << "its left half is left of the view";
    EXPECT_EQ(frame.cells[5].ch, U'z');
}

// rfind at position 0 checks only that the bytes begin with the reset, home and clear prefix.
TEST(FrameRenderer, ResizeRedrawsEverything) {
    ScreenBuffer buffer(5, 2, 20);
    buffer.Write(U"ab");
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, false));
    buffer.Resize(6, 2);
    const std::string_view bytes = renderer.Render(Frame::FromBuffer(buffer, false));
    EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(bytes.find("ab"), std::string::npos);
}

// The bell byte comes before the cursor code, and a frame built without the cursor hides the one
// the first frame showed.
TEST(FrameRenderer, BellsAndHiddenCursor) {
    ScreenBuffer buffer(5, 2, 20);
    FrameRenderer renderer;
    renderer.Render(Frame::FromBuffer(buffer, true));
    Frame frame = Frame::FromBuffer(buffer, false);
    frame.bells = 1;
    EXPECT_EQ(renderer.Render(frame), "\a\x1b[?25l");
}

// The renderer's frames and bytes are kept for the window's size: once the first frame is drawn,
// a thousand more, each with changed cells, take no storage from the locked pool. A resize takes
// new storage once.
TEST(FrameRenderer, DrawsFramesWithoutTakingStorageAfterTheFirst) {
    // 29 lines of 119 letters fill most of the 120-by-30 window, so the first frame draws many
    // cells.
    ScreenBuffer buffer(120, 30, 200);
    for (int row = 0; row < 29; ++row) {
        buffer.Write(std::u32string(119, U'a') + U"\n");
    }
    FrameRenderer renderer;
    Frame frame;
    // One Frame is refilled in place with Fill rather than built anew by FromBuffer, so its cells
    // are reused across frames.
    frame.Fill(buffer, true);
    renderer.Render(frame);
    Platform::LockedPool& pool = Platform::LockedPool::Process();
    const std::uint64_t before = pool.Allocations();
    std::size_t bytes = 0;
    // Each pass writes two characters at a new place, alternating a non-ASCII one that forces a
    // cursor address, and every third frame hides the cursor, so every frame differs from the
    // last.
    for (int i = 0; i < 1000; ++i) {
        buffer.SetCursor(i % 100, i % 29);
        buffer.Write(i % 2 == 0 ? U"\u00e9X" : U"Zy");
        frame.Fill(buffer, i % 3 != 0);
        bytes += renderer.Render(frame).size();
    }
    EXPECT_EQ(pool.Allocations() - before, 0u);
    // Every one of the 1000 frames must give more than 4 bytes on average, so the count of zero
    // new allocations cannot come from frames that drew nothing.
    EXPECT_GT(bytes, 1000u * 4) << "every frame drew its changes";
    // A window of a new size needs frame and byte storage of that size, so the pool count must
    // rise.
    buffer.Resize(100, 40);
    frame.Fill(buffer, true);
    renderer.Render(frame);
    EXPECT_GT(pool.Allocations() - before, 0u);
}

}  // namespace
