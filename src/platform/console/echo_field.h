#pragma once

#include <cstdint>

#include "platform/console/console.h"
#include "platform/console/screen_buffer.h"
#include "platform/console/typed_line.h"

namespace Platform {

// The echo of a line being typed. The field begins where the prompt left the cursor; after every
// change it shows the line's picture laid out from there at the buffer's width of the moment, so
// that Backspace, marks, wide characters, stars and resizes cannot leave the screen and the line
// apart. Its start follows the text as the buffer scrolls. The buffer's owner serialises calls.
class EchoField {
public:
    EchoField(const ScreenBuffer& buffer, LineEcho echo);

    // A printable character; a byte that is no UTF-8 of one (see TypedLine).
    void Type(ScreenBuffer& buffer, char32_t character);
    void TypeRawByte(ScreenBuffer& buffer, std::uint8_t byte);
    // Takes back the last character, if any.
    void Backspace(ScreenBuffer& buffer);
    // Draws the whole field again: after a resize, or any change but an added character.
    void Redraw(ScreenBuffer& buffer);

    const TypedLine& Line() const { return line_; }
    // Where the field begins; a row above 0 once the buffer scrolled it away.
    CursorPosition Start(const ScreenBuffer& buffer);

private:
    // Moves the recorded positions up by the rows the buffer scrolled since they were taken.
    void FollowScrolling(const ScreenBuffer& buffer);
    // Draws what a character added changed: the whole field when it follows a joiner.
    void DrawAdded(ScreenBuffer& buffer, bool joinerBefore);
    // Draws the last character's picture after the rest, where the drawing ended.
    void DrawLast(ScreenBuffer& buffer);

    TypedLine line_;
    LineEcho echo_;
    CursorPosition start_;
    CursorPosition end_;  // where the last drawing ended: the cells from start_ to it are the field's
    std::uint64_t scrolledRows_;
};

}  // namespace Platform
