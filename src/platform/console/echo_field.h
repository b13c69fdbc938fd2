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

    // A printable character; a byte that is no UTF-8 of one (see TypedLine). The line changes at
    // once, the field at the next Show, so a burst of keys is drawn once.
    void Type(char32_t character);
    void TypeRawByte(std::uint8_t byte);
    // Takes back the last character, if any.
    void Backspace();
    // Draws what changed since the last drawing: only the characters added, unless one was taken
    // back from what was drawn or the picture of the last one drawn depends on what follows it
    // (a joiner); then the whole field.
    void Show(ScreenBuffer& buffer);
    // Draws the whole field again: after a resize, or any change but an added character.
    void Redraw(ScreenBuffer& buffer);

    const TypedLine& Line() const { return line_; }
    // Where the field begins; a row above 0 once the buffer scrolled it away.
    CursorPosition Start(const ScreenBuffer& buffer);

private:
    // Moves the recorded positions up by the rows the buffer scrolled since they were taken.
    void FollowScrolling(const ScreenBuffer& buffer);
    void BeforeAdding();

    TypedLine line_;
    LineEcho echo_;
    CursorPosition start_;
    CursorPosition end_;  // where the last drawing ended: the cells from start_ to it are the field's
    std::uint64_t scrolledRows_;
    std::size_t drawn_ = 0;     // characters the last drawing showed
    bool redrawAll_ = false;    // what was drawn changed, not only what follows it
};

}  // namespace Platform
