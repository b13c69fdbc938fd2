#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/console/screen_buffer.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

// What the terminal should show: the view's cells (the window unless the user moved the view),
// row by row, and the cursor.
struct Frame {
    int width = 0;
    int height = 0;
    ScreenCells cells;  // width * height, row-major
    std::optional<CursorPosition> cursor;  // view coordinates; absent when hidden or outside
    int bells = 0;

    // The view of the buffer as a frame.
    static Frame FromBuffer(const ScreenBuffer& buffer, bool cursorVisible);
    // Makes this frame the view of the buffer, in the storage it has while the size stays; the
    // bells are left to the caller.
    void Fill(const ScreenBuffer& buffer, bool cursorVisible);
};

// Turns frames into the bytes that bring an xterm-compatible terminal from the previous frame to
// this one: only changed cells are sent, except after a size change or Invalidate(). The previous
// frame and the bytes are kept and reused, so a frame of the same size allocates nothing.
class FrameRenderer {
public:
    // The bytes, valid until the next call. They hold what the screen shows, words included, in
    // secure storage.
    std::string_view Render(const Frame& frame);
    // The terminal's contents are unknown (after a resize): the next frame is drawn whole.
    void Invalidate() { previousKnown_ = false; }

private:
    void MoveTo(int column, int row);
    void SetColors(const Cell& cell);
    void Put(const Frame& frame, int column, int row);
    void Remember(const Frame& frame);

    Frame previous_;
    bool previousKnown_ = false;
    BasicSecureString<char, ScreenArena> out_;
    // What the terminal is known to be in; absent when unknown.
    std::optional<CursorPosition> terminalCursor_;
    std::optional<ConsoleColor> terminalForeground_;
    std::optional<ConsoleColor> terminalBackground_;
    std::optional<bool> cursorShown_;
};

}  // namespace Platform
