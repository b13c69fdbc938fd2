#include "ui/console_line.h"

#include <string>

#include "platform/console/console.h"

namespace Program {

void ClearBufferRow(int row, LeaveCursor leave) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetCursorPosition(0, row);
    const int width = console.BufferWidth() - 1;
    if (width > 0) {
        console.Write(std::string(static_cast<std::size_t>(width), ' '));
    }
    if (leave == LeaveCursor::AtRowStart) {
        console.SetCursorPosition(0, row);
    }
}

}  // namespace Program
