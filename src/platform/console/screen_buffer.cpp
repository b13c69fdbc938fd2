#include "platform/console/screen_buffer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/errors.h"
#include "platform/text/unicode.h"

namespace Platform {

ScreenBuffer::ScreenBuffer(int width, int windowHeight, int height)
    : width_(std::max(width, 1)),
      stride_(width_),
      height_(std::max(height, 1)),
      windowHeight_(std::clamp(windowHeight, 1, height_)),
      rows_(static_cast<std::size_t>(height_)) {}

void ScreenBuffer::SetCursor(int column, int row) {
    // A column right of the buffer is allowed: the window may have been narrowed between a
    // screen's reading of the width and its drawing, and what is drawn there is clipped.
    if (column < 0 || row < 0 || column > kMaxCoordinate || row > kMaxCoordinate || row >= height_) {
        throw Program::OutOfRangeError("The cursor position (" + std::to_string(column) + ", " +
                                       std::to_string(row) + ") lies outside the screen buffer.");
    }
    cursor_ = {column, row};
    FollowCursor();
    ++version_;
}

void ScreenBuffer::ResetColors() {
    foreground_ = ConsoleColor::Default;
    background_ = ConsoleColor::Default;
}

void ScreenBuffer::Clear() {
    for (Row& row : rows_) {
        Blank(row);
    }
    firstRow_ = 0;
    cursor_ = {0, 0};
    windowTop_ = 0;
    view_.reset();
    ++version_;
}

void ScreenBuffer::BlankRow(int row, int fromColumn) {
    if (row < 0 || row >= height_) {
        throw Program::OutOfRangeError("The row " + std::to_string(row) + " lies outside the screen buffer.");
    }
    if (fromColumn > 0) {
        BlankBetween({fromColumn, row}, {0, row + 1});
        return;
    }
    Blank(RowAt(row));
    ++version_;
}

void ScreenBuffer::BlankBetween(CursorPosition from, CursorPosition to) {
    const Cell blank{U' ', {}, foreground_, background_};
    for (int row = std::max(from.row, 0); row <= std::min(to.row, height_ - 1); ++row) {
        const int first = row == from.row ? std::min(from.column, stride_) : 0;
        const int end = row == to.row ? std::clamp(to.column, first, stride_) : stride_;
        if (first == end) {
            continue;
        }
        Row& written = Written(row);
        std::fill(written.cells.begin() + first, written.cells.begin() + end, blank);
    }
    ++version_;
}

void ScreenBuffer::Write(std::u32string_view text) {
    for (char32_t ch : text) {
        switch (ch) {
            case U'\n':
                NewLine();
                break;
            case U'\r':
                cursor_.column = 0;
                break;
            case U'\b':
                cursor_.column = std::max(cursor_.column - 1, 0);
                break;
            case U'\t': {
                const int next = (cursor_.column / 8 + 1) * 8;
                if (next >= width_) {
                    NewLine();
                } else {
                    cursor_.column = next;
                }
                break;
            }
            case U'\a':
                ++bells_;
                break;
            default:
                // Only what may be shown reaches the terminal; a joiner passes, as whether it
                // stands inside a sequence is known only to the text it came from.
                Put(IsShownAsItIs(ch) || IsJoiner(ch) ? ch : kReplacementCharacter);
                break;
        }
    }
    FollowCursor();
    ++version_;
}

void ScreenBuffer::Put(char32_t ch) {
    const int cells = CharacterWidth(ch);
    if (cells == 0) {
        JoinMark(ch);
        return;
    }
    if (cursor_.column >= width_ || (cells == 2 && width_ < 2)) {
        return;
    }
    if (cells == 2 && cursor_.column + 1 == width_) {
        // A wide character does not fit in the last column: it starts the next row, as a
        // terminal puts it, and the column is left blank.
        Row& full = Written(cursor_.row);
        BreakWideCharacterAt(full, cursor_.column);
        full.cells[static_cast<std::size_t>(cursor_.column)] = Cell{U' ', {}, foreground_, background_};
        NewLine();
    }
    Row& row = Written(cursor_.row);
    // A row written in a narrowed window no longer holds what its hidden columns showed: they are
    // blanked, so widening cannot show an old tail beside new text.
    if (row.hiddenKept) {
        std::fill(row.cells.begin() + width_, row.cells.end(), Cell{});
        row.hiddenKept = false;
    }
    const auto column = static_cast<std::size_t>(cursor_.column);
    BreakWideCharacterAt(row, cursor_.column);
    if (cells == 2) {
        BreakWideCharacterAt(row, cursor_.column + 1);
        row.cells[column + 1] = Cell{kWideRightHalf, {}, foreground_, background_};
    }
    row.cells[column] = Cell{ch, {}, foreground_, background_};
    cursor_.column += cells;
    if (cursor_.column >= width_) {
        NewLine();
    }
}

CursorPosition ScreenBuffer::After(CursorPosition at, char32_t ch) const {
    const int cells = CharacterWidth(ch);
    if (cells == 0 || at.column >= width_ || (cells == 2 && width_ < 2)) {
        return at;
    }
    if (cells == 2 && at.column + 1 == width_) {
        at = {0, at.row + 1};
    }
    at.column += cells;
    return at.column >= width_ ? CursorPosition{0, at.row + 1} : at;
}

ScreenBuffer::Row& ScreenBuffer::Written(int row) {
    Row& stored = RowAt(row);
    if (stored.cells.empty()) {
        stored.cells.assign(static_cast<std::size_t>(stride_), stored.blank);
    }
    return stored;
}

void ScreenBuffer::BreakWideCharacterAt(Row& row, int column) {
    const auto blank = [&](int at) {
        Cell& half = row.cells[static_cast<std::size_t>(at)];
        half.ch = U' ';
        half.marks = {};
    };
    if (row.cells[static_cast<std::size_t>(column)].ch == kWideRightHalf) {
        if (column > 0) blank(column - 1);
    } else if (column + 1 < stride_ && row.cells[static_cast<std::size_t>(column) + 1].ch == kWideRightHalf) {
        blank(column + 1);
    }
}

void ScreenBuffer::JoinMark(char32_t mark) {
    // The character before the cursor: on its row, or at the end of the row above when the
    // cursor has just wrapped. Clipped drawing right of the buffer keeps nothing.
    CursorPosition at{cursor_.column - 1, cursor_.row};
    if (cursor_.column > width_) {
        return;
    }
    if (cursor_.column == 0) {
        if (cursor_.row == 0) {
            return;
        }
        at = {width_ - 1, cursor_.row - 1};
    }
    Row& row = Written(at.row);
    if (at.column > 0 && row.cells[static_cast<std::size_t>(at.column)].ch == kWideRightHalf) {
        --at.column;
    }
    for (char32_t& slot : row.cells[static_cast<std::size_t>(at.column)].marks) {
        if (slot == 0) {
            slot = mark;
            return;
        }
    }
}

void ScreenBuffer::NewLine() {
    cursor_.column = 0;
    if (cursor_.row + 1 < height_) {
        ++cursor_.row;
        return;
    }
    // Past the last row: the whole buffer moves up one row and the new last row is blank.
    firstRow_ = (firstRow_ + 1) % height_;
    ++scrolledRows_;
    Blank(RowAt(height_ - 1));
    // A view away from the window stays on the text it shows.
    if (view_) {
        view_->row = std::max(view_->row - 1, 0);
    }
}

void ScreenBuffer::Blank(Row& row) {
    row.cells = ScreenCells();
    row.blank = Cell{U' ', {}, foreground_, background_};
    row.hiddenKept = false;
}

void ScreenBuffer::FollowCursor() {
    if (cursor_.row < windowTop_) {
        windowTop_ = cursor_.row;
    } else if (cursor_.row >= windowTop_ + windowHeight_) {
        windowTop_ = cursor_.row - windowHeight_ + 1;
    }
}

void ScreenBuffer::Resize(int width, int windowHeight) {
    width = std::max(width, 1);
    // Columns right of a narrower width are kept, hidden, so that widening the window again shows
    // what it showed before (the words of a finished mnemonic among them); only a width beyond
    // every earlier one needs more room.
    if (width > stride_) {
        for (Row& row : rows_) {
            if (row.cells.empty() && row.blank != Cell{}) {
                row.cells.assign(static_cast<std::size_t>(stride_), row.blank);
            }
            if (!row.cells.empty()) {
                row.cells.resize(static_cast<std::size_t>(width), Cell{});
            }
        }
        stride_ = width;
    } else if (width < width_) {
        for (Row& row : rows_) {
            row.hiddenKept = true;
        }
    }
    if (width != width_) {
        width_ = width;
        cursor_.column = std::min(cursor_.column, width_ - 1);
    }
    windowHeight = std::clamp(windowHeight, 1, height_);
    if (windowHeight > windowHeight_) {
        // As a console does when its window grows: the rows that scrolled away above show again.
        windowTop_ = std::max(windowTop_ - (windowHeight - windowHeight_), 0);
    }
    windowHeight_ = windowHeight;
    windowTop_ = std::min(windowTop_, height_ - windowHeight_);
    FollowCursor();
    // The window the user moved the view from is no longer the one it was.
    view_.reset();
    ++version_;
}

void ScreenBuffer::MoveView(int rows, int columns) {
    const int top = std::clamp(ViewTop() + rows, 0, windowTop_);
    const int left = std::clamp(ViewLeft() + columns, 0, stride_ - width_);
    if (top == windowTop_ && left == 0) {
        ViewToWindow();
        return;
    }
    view_ = CursorPosition{left, top};
    ++version_;
}

bool ScreenBuffer::ViewToWindow() {
    if (!view_) {
        return false;
    }
    view_.reset();
    ++version_;
    return true;
}

int ScreenBuffer::TakeBells() {
    return std::exchange(bells_, 0);
}

}  // namespace Platform
