#include "platform/console/frame_renderer.h"

#include <algorithm>

#include <string_view>

#include "platform/text/unicode.h"

namespace Platform {

namespace {

// Unchanged cells between two changes are sent again when that is shorter than a cursor move.
constexpr int kMaxGapToRewrite = 4;

// Decimal digits without a temporary string.
void AppendNumber(BasicSecureString<char, ScreenArena>& out, int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) {
        out += digits[--count];
    }
}

int SgrForeground(ConsoleColor color) {
    constexpr int kCodes[] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97, 39};
    return kCodes[static_cast<int>(color)];
}

}  // namespace

Frame Frame::FromBuffer(const ScreenBuffer& buffer, bool cursorVisible) {
    Frame frame;
    frame.Fill(buffer, cursorVisible);
    return frame;
}

void Frame::Fill(const ScreenBuffer& buffer, bool cursorVisible) {
    Frame& frame = *this;
    frame.width = buffer.Width();
    frame.height = buffer.WindowHeight();
    frame.cursor.reset();
    frame.cells.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    const int top = buffer.ViewTop();
    const int left = buffer.ViewLeft();
    for (int row = 0; row < frame.height; ++row) {
        Cell* const cells = frame.cells.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width);
        if (top + row >= buffer.Height()) {
            std::fill_n(cells, frame.width, Cell{});
            continue;
        }
        buffer.CopyCells(top + row, left, frame.width, cells);
        // Half a wide character, its other half outside the view, shows as a blank.
        const auto blankHalf = [](Cell& cell) {
            cell.ch = U' ';
            cell.marks = {};
        };
        if (cells[0].ch == kWideRightHalf) {
            blankHalf(cells[0]);
        }
        const int last = frame.width - 1;
        if (left + last + 1 < buffer.Stride() && buffer.At(left + last + 1, top + row).ch == kWideRightHalf) {
            blankHalf(cells[last]);
        }
    }
    const CursorPosition cursor = buffer.Cursor();
    // A cursor right of the buffer (clipped drawing) shows at the window's last column.
    const int cursorColumn = std::min(cursor.column, buffer.Width() - 1) - left;
    if (cursorVisible && cursor.row >= top && cursor.row < top + frame.height && cursorColumn >= 0 &&
        cursorColumn < frame.width) {
        frame.cursor = CursorPosition{cursorColumn, cursor.row - top};
    }
}

void FrameRenderer::MoveTo(int column, int row) {
    if (terminalCursor_ && terminalCursor_->column == column && terminalCursor_->row == row) {
        return;
    }
    out_ += "\x1b[";
    AppendNumber(out_, row + 1);
    if (column > 0) {
        out_ += ';';
        AppendNumber(out_, column + 1);
    }
    out_ += 'H';
    terminalCursor_ = CursorPosition{column, row};
}

void FrameRenderer::SetColors(const Cell& cell) {
    const bool foregroundChanged = terminalForeground_ != cell.foreground;
    const bool backgroundChanged = terminalBackground_ != cell.background;
    if (!foregroundChanged && !backgroundChanged) {
        return;
    }
    out_ += "\x1b[";
    if (foregroundChanged) {
        AppendNumber(out_, SgrForeground(cell.foreground));
    }
    if (backgroundChanged) {
        if (foregroundChanged) out_ += ';';
        AppendNumber(out_, SgrForeground(cell.background) + 10);
    }
    out_ += 'm';
    terminalForeground_ = cell.foreground;
    terminalBackground_ = cell.background;
}

void FrameRenderer::Put(const Frame& frame, int column, int row) {
    const Cell& cell = frame.cells[static_cast<std::size_t>(row * frame.width + column)];
    if (cell.ch == kWideRightHalf) {
        return;  // drawn with the wide character to its left
    }
    MoveTo(column, row);
    SetColors(cell);
    AppendUtf8(out_, cell.ch);
    for (const char32_t mark : cell.marks) {
        if (mark != 0) AppendUtf8(out_, mark);
    }
    // Past the last column the terminal waits to wrap, and a character outside ASCII (or with
    // marks) may take another width there: the next cell is addressed anew.
    if (column + 1 >= frame.width || cell.ch >= 0x80 || cell.marks[0] != 0) {
        terminalCursor_.reset();
    } else {
        terminalCursor_ = CursorPosition{column + 1, row};
    }
}

std::string_view FrameRenderer::Render(const Frame& frame) {
    out_.clear();
    const bool full = !previousKnown_ || previous_.width != frame.width || previous_.height != frame.height;
    if (full) {
        out_ += "\x1b[0m\x1b[H\x1b[2J";
        terminalCursor_ = CursorPosition{0, 0};
        terminalForeground_ = ConsoleColor::Default;
        terminalBackground_ = ConsoleColor::Default;
    }
    const Cell blank;
    for (int row = 0; row < frame.height; ++row) {
        const auto rowStart = frame.cells.begin() + row * frame.width;
        // Most rows of a frame are as they were: one comparison of the row passes them over.
        if (!full && std::equal(rowStart, rowStart + frame.width, previous_.cells.begin() + row * frame.width)) {
            continue;
        }
        int lastWritten = -1;
        for (int column = 0; column < frame.width; ++column) {
            const auto index = static_cast<std::size_t>(row * frame.width + column);
            const Cell& cell = frame.cells[index];
            // A wide character is drawn again when either of its halves changed.
            const bool wide = column + 1 < frame.width && frame.cells[index + 1].ch == kWideRightHalf;
            const bool changed = full ? cell != blank
                                      : cell != previous_.cells[index] ||
                                            (wide && frame.cells[index + 1] != previous_.cells[index + 1]);
            if (!changed) {
                continue;
            }
            // Rewrite a short run of unchanged cells instead of moving the cursor over them.
            if (lastWritten >= 0 && column - lastWritten - 1 <= kMaxGapToRewrite && terminalCursor_) {
                for (int gap = lastWritten + 1; gap < column; ++gap) {
                    Put(frame, gap, row);
                }
            }
            Put(frame, column, row);
            lastWritten = column;
        }
    }
    for (int i = 0; i < frame.bells && i < 3; ++i) {
        out_ += '\a';
    }
    if (frame.cursor) {
        MoveTo(frame.cursor->column, frame.cursor->row);
    }
    const bool show = frame.cursor.has_value();
    if (cursorShown_ != show) {
        out_ += show ? "\x1b[?25h" : "\x1b[?25l";
        cursorShown_ = show;
    }
    Remember(frame);
    return out_;
}

void FrameRenderer::Remember(const Frame& frame) {
    // Copied into the storage kept for the window's size; a new size takes new storage once.
    if (previous_.cells.size() == frame.cells.size()) {
        std::copy(frame.cells.begin(), frame.cells.end(), previous_.cells.begin());
    } else {
        previous_.cells = frame.cells;
    }
    previous_.width = frame.width;
    previous_.height = frame.height;
    previous_.cursor = frame.cursor;
    previous_.bells = frame.bells;
    previousKnown_ = true;
}

}  // namespace Platform
