#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

// One cell of the grid, as a terminal counts them: a wide character takes its cell and the next,
// which holds kWideRightHalf; combining marks join the cell of the character before them (as many
// as fit; a terminal stacks few more).
struct Cell {
    char32_t ch = U' ';
    std::array<char32_t, 2> marks{};  // 0 where none
    ConsoleColor foreground = ConsoleColor::Default;
    ConsoleColor background = ConsoleColor::Default;

    bool operator==(const Cell&) const = default;
};

inline constexpr char32_t kWideRightHalf = 0;

// Cells of the screen, in the pages that come first for locks.
using ScreenCells = SecureVector<Cell, ScreenArena>;

// A console screen buffer: a grid of cells taller than the window that shows part of it, a
// cursor, the current colours and the window's top row. Writing advances the cursor and wraps
// at the right edge; writing past the last row scrolls the whole buffer up; the window follows the
// cursor. Not thread-safe: its owner serialises access.
class ScreenBuffer {
public:
    static constexpr int kDefaultHeight = 9001;
    // Largest coordinate a console position can hold.
    static constexpr int kMaxCoordinate = 32766;

    ScreenBuffer(int width, int windowHeight, int height = kDefaultHeight);

    int Width() const { return width_; }
    // Columns each row keeps: the widest width so far (those right of Width() are hidden).
    int Stride() const { return stride_; }
    int Height() const { return height_; }
    int WindowTop() const { return windowTop_; }
    int WindowHeight() const { return windowHeight_; }
    CursorPosition Cursor() const { return cursor_; }
    ConsoleColor Foreground() const { return foreground_; }
    ConsoleColor Background() const { return background_; }
    const Cell& At(int column, int row) const {
        const Row& stored = RowAt(row);
        return stored.cells.empty() ? stored.blank : stored.cells[static_cast<std::size_t>(column)];
    }
    // Copies `count` cells of the row from `column` on (all within the stride) to `out`: what a
    // frame takes of each row, without looking the row up for every cell.
    void CopyCells(int row, int column, int count, Cell* out) const {
        const Row& stored = RowAt(row);
        if (stored.cells.empty()) {
            std::fill_n(out, count, stored.blank);
        } else {
            std::copy_n(stored.cells.begin() + column, count, out);
        }
    }

    // Raises OutOfRangeError when a value is negative, above kMaxCoordinate or below the buffer's
    // last row. A column right of the buffer is taken: characters written there are dropped (a
    // resize cannot make drawing fail) until a line break or a new position.
    void SetCursor(int column, int row);
    void SetForeground(ConsoleColor color) { foreground_ = color; }
    void SetBackground(ConsoleColor color) { background_ = color; }
    void ResetColors();
    // Blanks every cell in the current colours; cursor and window top go to row 0.
    void Clear();
    // Blanks every cell of the row from the column on (all of them by default), hidden columns
    // included, in the current colours; the cursor and the window stay. Raises OutOfRangeError
    // for a row outside the buffer.
    void BlankRow(int row, int fromColumn = 0);
    // Blanks, in the current colours, the cells from `from` up to `to` (not included) in reading
    // order: the rest of from's row and every cell of the rows between, hidden columns included,
    // then the start of to's row. Rows outside the buffer are passed over; the cursor stays.
    void BlankBetween(CursorPosition from, CursorPosition to);
    // Writes code points at the cursor: "\n" starts a new line, "\r" returns to column 0,
    // "\b" steps back one column (not past column 0), "\t" moves to the next multiple of 8,
    // the bell is counted for the terminal; any other code point that is not shown as it is (see
    // IsShownAsItIs), but for a joiner, is written as U+FFFD.
    void Write(std::u32string_view text);
    // The terminal changed size: the window keeps showing the cursor, a taller window shows the
    // rows above it again (its bottom row stays), and rows keep all their text:
    // columns right of a narrower width are hidden, not dropped, and show again when it widens,
    // unless the row was written meanwhile (its hidden columns are then blank).
    void Resize(int width, int windowHeight);
    // Where Write leaves the cursor after the one character `ch` written at `at`, at the present
    // width: the wraps a wide character and a full row make. `at` may lie on any row, even one
    // that scrolled away; a character Write would drop (right of the buffer, too wide) moves nothing.
    CursorPosition After(CursorPosition at, char32_t ch) const;
    // Rows the buffer has scrolled up since it was made, so that a position can follow its text.
    std::uint64_t ScrolledRows() const { return scrolledRows_; }

    // The view is what the terminal shows: the window, unless the user moved it away to see other
    // rows or columns (hidden by a narrowed window) of the buffer. Away, it stays on the same text
    // whatever the program writes, until it is brought back.
    int ViewTop() const { return view_ ? view_->row : windowTop_; }
    int ViewLeft() const { return view_ ? view_->column : 0; }
    // Moves the view by rows and columns: up to the buffer's first row, down to the window, and
    // over every column a row keeps, hidden ones included.
    void MoveView(int rows, int columns);
    // Back to the window; true when the view was away.
    bool ViewToWindow();

    // Bells written since the last call.
    int TakeBells();
    // Counts every change to cells, cursor or window, so a renderer can tell whether to draw.
    std::uint64_t Version() const { return version_; }

private:
    // A row's cells are made when it is first written, from locked memory; until then every cell
    // of it is `blank`. Start-up and memory follow what was drawn, not the buffer's height.
    struct Row {
        // Wiped when released (a clear, a scroll, a resize), so no earlier screen is left in freed memory.
        ScreenCells cells;  // empty, or stride_ cells
        Cell blank;
        // Whether the columns right of the width still hold what the row showed before the window
        // was narrowed (set by narrowing, cleared by the row's next write).
        bool hiddenKept = false;
    };

    // Rows are kept as a ring, so scrolling moves a start index instead of every row.
    Row& RowAt(int row) { return rows_[static_cast<std::size_t>((firstRow_ + row) % height_)]; }
    const Row& RowAt(int row) const { return rows_[static_cast<std::size_t>((firstRow_ + row) % height_)]; }
    void Blank(Row& row);
    void NewLine();
    void Put(char32_t ch);
    // A combining mark: joins the cell of the character before the cursor.
    void JoinMark(char32_t mark);
    // Before a cell is written: a wide character it is half of loses its other half.
    void BreakWideCharacterAt(Row& row, int column);
    // The row, its cells made if it had none yet.
    Row& Written(int row);
    void FollowCursor();

    int width_;
    int stride_;  // columns held for each row: the widest width so far
    int height_;
    int windowHeight_;
    int windowTop_ = 0;
    int firstRow_ = 0;  // physical row that holds row 0
    CursorPosition cursor_;
    std::optional<CursorPosition> view_;  // the view's top left cell while it is away from the window
    ConsoleColor foreground_ = ConsoleColor::Default;
    ConsoleColor background_ = ConsoleColor::Default;
    std::vector<Row> rows_;  // by physical row
    int bells_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t scrolledRows_ = 0;
};

}  // namespace Platform
