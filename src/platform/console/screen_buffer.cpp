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
      cells_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_)),
      hiddenKept_(static_cast<std::size_t>(height_), 0) {}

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
    std::fill(cells_.begin(), cells_.end(), Cell{U' ', foreground_, background_});
    std::fill(hiddenKept_.begin(), hiddenKept_.end(), 0);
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
    const auto start = cells_.begin() + static_cast<std::ptrdiff_t>(Index(0, row));
    std::fill(start, start + stride_, Cell{U' ', foreground_, background_});
    hiddenKept_[Physical(row)] = 0;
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
    // A row written in a narrowed window no longer holds what its hidden columns showed: they are
    // blanked, so widening cannot show an old tail beside new text.
    char& kept = hiddenKept_[Physical(cursor_.row)];
    if (kept != 0) {
        const auto row = cells_.begin() + static_cast<std::ptrdiff_t>(Index(0, cursor_.row));
        std::fill(row + width_, row + stride_, Cell{});
        kept = 0;
    }
    cells_[Index(cursor_.column, cursor_.row)] = Cell{ch, foreground_, background_};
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
    const auto last = cells_.begin() + static_cast<std::ptrdiff_t>(Index(0, height_ - 1));
    std::fill(last, last + stride_, Cell{U' ', foreground_, background_});
    hiddenKept_[Physical(height_ - 1)] = 0;
    // A view away from the window stays on the text it shows.
    if (view_) {
        view_->row = std::max(view_->row - 1, 0);
    }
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
        SecureVector<Cell> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height_));
        std::vector<char> kept(hiddenKept_.size());
        for (int row = 0; row < height_; ++row) {
            std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(Index(0, row)), stride_,
                        resized.begin() + static_cast<std::ptrdiff_t>(row) * width);
            kept[static_cast<std::size_t>(row)] = hiddenKept_[Physical(row)];
        }
        cells_ = std::move(resized);
        hiddenKept_ = std::move(kept);
        stride_ = width;
        firstRow_ = 0;
    } else if (width < width_) {
        std::fill(hiddenKept_.begin(), hiddenKept_.end(), 1);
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
