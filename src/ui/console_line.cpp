#include "ui/console_line.h"

#include <algorithm>

#include "platform/console/console.h"

namespace Program {

void ClearBufferRow(int row, LeaveCursor leave) {
    Platform::Console& console = Platform::CurrentConsole();
    // Blanked rather than written over, so the last column is cleared too without the cursor
    // wrapping to the next row.
    const int afterSpaces = std::max(console.BufferWidth() - 1, 0);
    console.SetCursorPosition(leave == LeaveCursor::AtRowStart ? 0 : afterSpaces, row);
    console.BlankRow(row);
}

}  // namespace Program
