#include "platform/console/screen_buffer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/errors.h"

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

void ScreenBuffer::BlankRow(int row) {
    if (row < 0 || row >= height_) {
        throw Program::OutOfRangeError("The row " + std::to_string(row) + " lies outside the screen buffer.");
    }
    Blank(RowAt(row));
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
                if (ch >= 0x20 && ch != 0x7f) {
                    Put(ch);
                }
                break;
        }
    }
    FollowCursor();
    ++version_;
}

void ScreenBuffer::Put(char32_t ch) {
    if (cursor_.column >= width_) {
        return;
    }
    Row& row = RowAt(cursor_.row);
    if (row.cells.empty()) {
        row.cells.assign(static_cast<std::size_t>(stride_), row.blank);
    }
    // A row written in a narrowed window no longer holds what its hidden columns showed: they are
    // blanked, so widening cannot show an old tail beside new text.
    if (row.hiddenKept) {
        std::fill(row.cells.begin() + width_, row.cells.end(), Cell{});
        row.hiddenKept = false;
    }
    row.cells[static_cast<std::size_t>(cursor_.column)] = Cell{ch, foreground_, background_};
    if (++cursor_.column >= width_) {
        NewLine();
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
    Blank(RowAt(height_ - 1));
    // A view away from the window stays on the text it shows.
    if (view_) {
        view_->row = std::max(view_->row - 1, 0);
    }
}

void ScreenBuffer::Blank(Row& row) {
    row.cells = SecureVector<Cell>();
    row.blank = Cell{U' ', foreground_, background_};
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
