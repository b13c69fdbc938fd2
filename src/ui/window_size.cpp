#include "ui/window_size.h"

#include <string>

#include "platform/console/console.h"
#include "ui/colored_write.h"

namespace Program {

void WriteWindowTooSmall(int columns, int rows) {
    WriteParagraphColored("Window Too Small: This Screen Needs At Least " + std::to_string(columns) +
                              " Columns And " + std::to_string(rows) + " Rows.",
                          Platform::ConsoleColor::Red);
}

bool RequireWindowSize(int columns, int rows) {
    Platform::Console& console = Platform::CurrentConsole();
    // Positions are buffer cells, so the buffer must be as wide as the layout, and the window
    // must show all of its rows at once.
    if (console.BufferWidth() >= columns && console.WindowHeight() >= rows) {
        return true;
    }
    WriteWindowTooSmall(columns, rows);
    console.WriteLine("Press Any Key To Go Back...");
    console.ReadKey();
    return false;
}

}  // namespace Program
