/*
 * Draws the parts of the word cycle screen and reads the typed tail bits of the last word. Each
 * drawing routine holds consoleLock for all of its writes so they do not interleave with other
 * writers; the tail-bit entry holds it only while drawing, never while waiting for a key. The
 * routines read the shared program state: capturedNumbers, mnemonicWords, wordCount and
 * cycleSpeed.
 */
#include "app/word_cycle_screen.h"

#include <mutex>
#include <string>

#include "app/speed_dialogue.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

// Right-aligned in `width` columns; a longer text is kept whole.
std::string RightAligned(std::string text, std::size_t width) {
    // Example: "7" in four columns becomes "   7"; "12345" is longer and stays five wide.
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

}  // namespace

void DrawCapturedNumbers(std::int32_t top, std::int32_t rows) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // Clears rows top through top + rows inclusive, which is the heading row plus `rows` rows of
    // numbers.
    for (std::int32_t row = top; row <= top + rows; ++row) {
        ClearConsoleLine(row);
    }
    console.SetCursorPosition(0, top);
    console.Write("Captured Numbers:");
    for (std::size_t i = 0; i < capturedNumbers.size(); ++i) {
        const int index = static_cast<int>(i);
        // kWordGridColumns entries a row, six columns apart, so four right-aligned digits leave
        // two spaces between neighbours.
        console.SetCursorPosition((index % kWordGridColumns) * 6, top + 1 + index / kWordGridColumns);
        // Index wordCount - 1 exists only once the last word has been completed, so only that
        // number turns green.
        if (index == wordCount - 1) {
            console.SetForegroundColor(ConsoleColor::Green);
        } else {
            console.ResetColor();
        }
        console.Write(RightAligned(std::to_string(capturedNumbers[i]), 4));
    }
    console.ResetColor();
}

void DrawEmptyGrid(std::int32_t top) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    console.SetCursorPosition(0, top);
    // A line break after each full row of kWordGridColumns cells starts the next row at column 0.
    for (std::int32_t number = 1; number <= wordCount; ++number) {
        console.Write(FormatWordGridCell(number, ""));
        if (number % kWordGridColumns == 0) {
            console.Write("\n");
        }
    }
}

void DrawWord(std::int32_t top, std::int32_t index, bool highlight) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    const std::string cell = FormatWordGridCell(index + 1, mnemonicWords[static_cast<std::size_t>(index)]);
    // The column assumes 16 columns per cell and kWordGridColumns cells a row, whatever the window
    // width.
    const int column = (index % kWordGridColumns) * 16;
    // In a window narrowed during the capture the cell would not fit; the finish draws every word
    // again once the window is wide enough.
    if (column + static_cast<int>(cell.size()) >= console.BufferWidth()) {
        return;
    }
    console.SetCursorPosition(column, top + index / kWordGridColumns);
    if (highlight) {
        console.SetForegroundColor(ConsoleColor::Green);
    }
    console.Write(cell);
    console.ResetColor();
}

void DrawTimerLine(std::int32_t number, bool shuffle, bool hidden) {
    Platform::Console& console = Platform::CurrentConsole();
    std::string field = std::to_string(number);
    if (hidden) {
        // Hiding keeps the digit count, so 37 shows as "  **" and 2048 as "****".
        field.assign(field.size(), '*');
    }
    std::lock_guard lock(consoleLock);
    ClearConsoleLine(0);
    console.Write("Timer: " + RightAligned(std::move(field), 4) + "   " + " [" +
                  CountOf(cycleSpeed, "Word", "Words") + " Per Second]");
    if (shuffle) {
        WriteColored(" [Shuffle Mode]", ConsoleColor::Green);
    }
    if (hidden) {
        WriteColored(" [Hidden]", ConsoleColor::Yellow);
    }
}

void DrawControlsPrompt(const WordCycleSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    console.SetCursorPosition(0, session.controlsRow);
    console.SetForegroundColor(ConsoleColor::Yellow);
    // The three WriteLine calls leave the cursor at the start of the row below the last control
    // line.
    ClearConsoleLine(session.controlsRow);
    console.WriteLine("Controls");
    console.WriteLine("[Space] Capture Number | [S] Speed | [H] Hide / Show Timer");
    console.WriteLine("[R] Reset | [X] Restart | [ESC] Main Menu");
    console.ResetColor();
}

std::optional<std::vector<std::int32_t>> PromptManualFinalWordEntropyBits(std::int32_t bitCount,
                                                                          std::int32_t row) {
    Platform::Console& console = Platform::CurrentConsole();
    // The entry goes one row below `row`, so a status message on `row` stays visible.
    const std::int32_t entryRow = row + 1;
    std::vector<std::int32_t> bits;
    bits.reserve(static_cast<std::size_t>(bitCount));
    for (;;) {
        {
            std::lock_guard lock(consoleLock);
            // The whole line is redrawn after every key, so undo shows at once: with 5 bits and
            // "10" typed, the entry reads "10___".
            ClearConsoleLine(entryRow);
            WriteColored("Enter final-word entropy bits (" + std::to_string(bitCount) + " required): ",
                         ConsoleColor::Cyan);
            std::string entry;
            for (std::int32_t bit : bits) {
                entry += bit == 0 ? '0' : '1';
            }
            entry.append(static_cast<std::size_t>(bitCount) - bits.size(), '_');
            console.Write(entry + "   [0/1] Enter Bits  [Backspace] Undo  [ESC] Cancel");
        }
        // The key is read outside the lock, so other drawing goes on while the entry waits.
        const Platform::KeyInfo key = console.ReadKey();
        if (key.key == Platform::Key::Escape) {
            std::lock_guard lock(consoleLock);
            ClearConsoleLine(entryRow);
            return std::nullopt;
        }
        if (key.key == Platform::Key::Backspace) {
            if (!bits.empty()) {
                bits.pop_back();
            }
        } else if (key.keyChar == U'0' || key.keyChar == U'1') {
            // Digits past bitCount are ignored, and the entry returns as soon as the count is
            // reached, so Enter is never needed.
            if (std::ssize(bits) < bitCount) {
                bits.push_back(key.keyChar == U'1' ? 1 : 0);
            }
            if (std::ssize(bits) == bitCount) {
                std::lock_guard lock(consoleLock);
                // The entry row is blanked before the bits are returned, just as on Escape.
                ClearConsoleLine(entryRow);
                return bits;
            }
        }
    }
}

}  // namespace Program
