/*
 * Writes to the current console in a colour, cut to the row, or broken into rows. The coloured
 * writers set the foreground, write, then reset. The paragraph and prompt writers get their rows
 * from BreakLine at the buffer width.
 */
#include "ui/colored_write.h"

#include <string>
#include <vector>

#include "platform/text/unicode.h"
#include "ui/fitted_layout.h"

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

void WriteCut(std::string_view text) {
    Platform::Console& console = Platform::CurrentConsole();
    // Room is counted in code points, one column each, and the last column stays free. For
    // example, width 80 with the cursor at column 75 lets 4 through. DecodeUtf8At keeps the cut on
    // a code point boundary.
    int room = console.BufferWidth() - 1 - console.GetCursorPosition().column;
    std::size_t end = 0;
    while (end < text.size() && room > 0) {
        end = Platform::DecodeUtf8At(text, end).next;
        --room;
    }
    console.Write(text.substr(0, end));
}

void WriteColoredCut(std::string_view text, Platform::ConsoleColor color) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetForegroundColor(color);
    WriteCut(text);
    console.ResetColor();
}

void WritePrompt(std::string_view prompt) {
    Platform::Console& console = Platform::CurrentConsole();
    const std::vector<std::string> rows = BreakLine(prompt, " ", console.BufferWidth());
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        console.WriteLine(rows[i]);
    }
    if (!rows.empty()) {
        console.Write(rows.back());
    }
    // A prompt that did not fit whole keeps the space it ends with, so the answer does not touch
    // its last word; with no room left for the answer, it starts on the next row.
    const bool broken = rows.size() != 1 || rows.back() != prompt;
    if (broken && prompt.ends_with(' ')) {
        // Example: width 80 with the cursor at column 77 gets the space (79 < 80), leaving column
        // 79 free; at column 78 the answer begins on a new row.
        console.Write(console.GetCursorPosition().column + 2 < console.BufferWidth() ? " " : "\n");
    }
}

void WriteParagraphColored(std::string_view text, Platform::ConsoleColor color) {
    for (const std::string& row : BreakLine(text, " ", Platform::CurrentConsole().BufferWidth())) {
        WriteLineColored(row, color);
    }
}

}  // namespace Program
