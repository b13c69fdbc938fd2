#include "platform/console/echo_field.h"

#include <algorithm>

namespace Platform {

EchoField::EchoField(const ScreenBuffer& buffer, LineEcho echo)
    : echo_(echo), start_(buffer.Cursor()), end_(start_), scrolledRows_(buffer.ScrolledRows()) {}

CursorPosition EchoField::Start(const ScreenBuffer& buffer) {
    FollowScrolling(buffer);
    return start_;
}

void EchoField::FollowScrolling(const ScreenBuffer& buffer) {
    const auto rows = static_cast<int>(buffer.ScrolledRows() - scrolledRows_);
    scrolledRows_ = buffer.ScrolledRows();
    start_.row -= rows;
    end_.row -= rows;
}

void EchoField::BeforeAdding() {
    // A joiner drawn last shows as itself only once a character follows it: its picture changes
    // with this one.
    if (line_.Size() == drawn_ && line_.EndsWithJoiner()) {
        redrawAll_ = true;
    }
}

void EchoField::Type(char32_t character) {
    BeforeAdding();
    line_.Append(character);
}

void EchoField::TypeRawByte(std::uint8_t byte) {
    BeforeAdding();
    line_.AppendRawByte(byte);
}

void EchoField::Backspace() {
    if (line_.RemoveLast() && line_.Size() < drawn_) {
        redrawAll_ = true;
    }
}

void EchoField::Show(ScreenBuffer& buffer) {
    FollowScrolling(buffer);
    // Until something is drawn, the drawing's start is Redraw's to find.
    if (redrawAll_ || (end_.row == start_.row && end_.column == start_.column)) {
        Redraw(buffer);
        return;
    }
    if (line_.Size() == drawn_) {
        return;
    }
    buffer.SetCursor(end_.column, end_.row);
    buffer.Write(line_.Picture(echo_, drawn_));
    FollowScrolling(buffer);
    end_ = buffer.Cursor();
    drawn_ = line_.Size();
}

void EchoField::Redraw(ScreenBuffer& buffer) {
    FollowScrolling(buffer);
    buffer.BlankBetween(start_, end_);
    const SecureU32String picture = line_.Picture(echo_);
    // A narrowed window may have no column at the start: the field then begins on the next row.
    const auto origin = [&] {
        return start_.column < buffer.Width() ? start_ : CursorPosition{0, start_.row + 1};
    };
    std::size_t first = 0;
    if (start_.row < 0) {
        // The start scrolled away: what lies above the buffer is not drawn. Every row left is the
        // field's, so the layout moves as a scroll would: a line that has become shorter than what
        // scrolled away begins at the top again, one that reaches past the last row ends there.
        CursorPosition end = origin();
        for (const char32_t c : picture) {
            end = buffer.After(end, c);
        }
        start_.row -= std::min(end.row, 0) + std::max(end.row - (buffer.Height() - 1), 0);
        CursorPosition at = origin();
        for (; first < picture.size(); ++first) {
            const CursorPosition next = buffer.After(at, picture[first]);
            // The row of the cells the character takes: a full row wraps the cursor past them.
            const int cellsRow = next.column == 0 ? next.row - 1 : next.row;
            if ((next.column != at.column || next.row != at.row) && cellsRow >= 0) {
                break;
            }
            at = next;
        }
        // Only a wide character that wraps can start above the buffer: it starts the next row.
        if (at.row < 0) {
            at = {0, at.row + 1};
        }
        buffer.SetCursor(at.column, at.row);
    } else {
        buffer.SetCursor(start_.column, start_.row);
        if (start_.column >= buffer.Width()) {
            buffer.Write(U"\n");
        }
    }
    buffer.Write(std::u32string_view(picture).substr(first));
    FollowScrolling(buffer);
    end_ = buffer.Cursor();
    drawn_ = line_.Size();
    redrawAll_ = false;
}

}  // namespace Platform
