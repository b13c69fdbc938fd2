#include "ui/colored_write.h"

namespace Program {

void WriteColored(std::string_view text, Platform::ConsoleColor color) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetForegroundColor(color);
    console.Write(text);
    console.ResetColor();
}

void WriteLineColored(std::string_view text, Platform::ConsoleColor color) {
    WriteColored(text, color);
    Platform::CurrentConsole().WriteLine();
}

}  // namespace Program
