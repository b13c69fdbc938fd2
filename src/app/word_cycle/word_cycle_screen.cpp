#include "app/word_cycle/word_cycle_screen.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>

#include "app/generators/speed_dialogue.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/fitted_layout.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

constexpr ControlLine kControls[] = {
    {"Controls", " "},
    {"[Space] Capture Number | [S] Speed | [H] Hide / Show Timer", " | "},
    {"[R] Reset | [X] Restart | [ESC] Main Menu", " | "},
};
constexpr std::string_view kEntryHints = "   [0/1] Enter Bits  [Backspace] Undo  [ESC] Cancel";
// The entry line breaks only between its hints and after the bits.
constexpr std::string_view kEntrySeparator = "  ";

std::string EntryPrompt(std::int32_t bitCount) {
    return "Enter final-word entropy bits (" + std::to_string(bitCount) + " required): ";
}

// Right-aligned in `width` columns; a longer text is kept whole.
Platform::SecureString RightAligned(Platform::SecureString text, std::size_t width) {
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    return text;
}

// The entry line with a place for each bit: it breaks where the line with the typed bits does.
std::string EntryLineWithPlaces(std::int32_t bitCount) {
    return EntryPrompt(bitCount) + std::string(static_cast<std::size_t>(bitCount), '_') + std::string(kEntryHints);
}

}  // namespace

void DrawCapturedNumbers(std::int32_t top, std::int32_t rows) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    for (std::int32_t row = top; row <= top + rows; ++row) {
        ClearBufferRow(row);
    }
    console.SetCursorPosition(0, top);
    console.Write("Captured Numbers:");
    for (std::size_t i = 0; i < capturedNumbers.size(); ++i) {
        const int index = static_cast<int>(i);
        console.SetCursorPosition((index % kWordGridColumns) * 6, top + 1 + index / kWordGridColumns);
        if (index == wordCount - 1) {
            console.SetForegroundColor(ConsoleColor::Green);
        } else {
            console.ResetColor();
        }
        console.Write(RightAligned(NumberText(capturedNumbers[i]), 4));
    }
    console.ResetColor();
}

int WordCellsPerRow(int bufferWidth) {
    return CellsPerRow(bufferWidth, kWordGridCellWidth, kWordGridCellWidth, kWordGridColumns);
}

void DrawEmptyGrid(std::int32_t top, int cellsPerRow) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // Each row is placed, not reached by a line break: a full row of cells may end in the
    // buffer's last column, where the cursor wraps by itself.
    for (std::int32_t index = 0; index < wordCount; ++index) {
        if (index % cellsPerRow == 0) {
            console.SetCursorPosition(0, top + index / cellsPerRow);
        }
        console.Write(FormatWordGridCell(index + 1, ""));
    }
}

void DrawWord(std::int32_t top, std::int32_t index, WordHighlight highlight, int cellsPerRow) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    const Platform::SecureString cell = FormatWordGridCell(index + 1, mnemonicWords[static_cast<std::size_t>(index)]);
    const int column = (index % cellsPerRow) * kWordGridCellWidth;
    // In a window narrowed since the layout was made the cell would wrap onto the next row; the
    // screen is laid out again for the new width, and the word stays captured meanwhile.
    if (column + static_cast<int>(cell.size()) > console.BufferWidth()) {
        return;
    }
    console.SetCursorPosition(column, top + index / cellsPerRow);
    if (highlight == WordHighlight::Green) {
        console.SetForegroundColor(ConsoleColor::Green);
    }
    console.Write(cell);
    console.ResetColor();
}

void DrawTimerLine(std::int32_t number, bool shuffle, bool hidden) {
    Platform::SecureString field = NumberText(number);
    if (hidden) {
        std::fill(field.begin(), field.end(), '*');
    }
    Platform::SecureString line("Timer: ");
    line += RightAligned(std::move(field), 4);
    line += "    [";
    line += CountOf(cycleSpeed, "Word", "Words");
    line += " Per Second]";
    std::lock_guard lock(consoleLock);
    ClearBufferRow(0);
    // Cut in a window narrowed below the screen's minimum width, so it never runs onto row 1.
    WriteCut(line);
    if (shuffle) {
        WriteColoredCut(" [Shuffle Mode]", ConsoleColor::Green);
    }
    if (hidden) {
        WriteColoredCut(" [Hidden]", ConsoleColor::Yellow);
    }
}

void DrawControlsPrompt(const WordCycleSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    console.SetCursorPosition(0, session.controlsRow);
    console.SetForegroundColor(ConsoleColor::Yellow);
    ClearBufferRow(session.controlsRow);
    for (const std::string& line : BreakControlLines(kControls, console.BufferWidth())) {
        console.WriteLine(line);
    }
    console.ResetColor();
}

int ControlsPromptRows(int bufferWidth) {
    return static_cast<int>(BreakControlLines(kControls, bufferWidth).size());
}

int FinalWordEntryRows(std::int32_t bitCount, int bufferWidth) {
    return static_cast<int>(BreakLine(EntryLineWithPlaces(bitCount), kEntrySeparator, bufferWidth).size());
}

int WidestUnbreakablePiece(std::int32_t bitCount) {
    const std::string line = EntryLineWithPlaces(bitCount);
    // The timer line with four digits, a four-digit speed and both tags.
    constexpr std::string_view kWidestTimerLine = "Timer: 2048    [2048 Words Per Second] [Shuffle Mode] [Hidden]";
    return std::max({LongestControlPiece(kControls), LongestPiece(line, kEntrySeparator),
                     static_cast<int>(kWidestTimerLine.size()), kWordGridCellWidth});
}

std::optional<Platform::SecureNumbers> PromptManualFinalWordEntropyBits(std::int32_t bitCount,
                                                                       std::int32_t row) {
    Platform::Console& console = Platform::CurrentConsole();
    const std::int32_t entryRow = row + 1;
    const std::string prompt = EntryPrompt(bitCount);
    // The rows the entry line took when last drawn: all of them are blanked when it ends.
    int rowsDrawn = 1;
    const auto clearEntry = [&] {
        std::lock_guard lock(consoleLock);
        for (int next = entryRow; next < entryRow + rowsDrawn; ++next) {
            ClearBufferRow(next);
        }
    };
    const std::string lineWithPlaces = EntryLineWithPlaces(bitCount);
    Platform::SecureNumbers bits;
    bits.reserve(static_cast<std::size_t>(bitCount));
    for (;;) {
        {
            std::lock_guard lock(consoleLock);
            // The rows come from the line with places only; the typed bits are written over
            // their places, which the first row holds whole after the prompt.
            const std::vector<std::string> rows = BreakLine(lineWithPlaces, kEntrySeparator, console.BufferWidth());
            rowsDrawn = static_cast<int>(rows.size());
            for (int i = 0; i < rowsDrawn; ++i) {
                ClearBufferRow(entryRow + i);
                std::string_view text = rows[static_cast<std::size_t>(i)];
                if (i == 0) {
                    WriteColored(prompt, ConsoleColor::Cyan);
                    Platform::SecureString typed;
                    for (const std::int32_t bit : bits) {
                        typed += bit == 0 ? '0' : '1';
                    }
                    console.Write(typed);
                    text.remove_prefix(prompt.size() + typed.size());
                }
                console.Write(text);
            }
        }
        const Platform::KeyInfo key = console.ReadKey();
        if (key.key == Platform::Key::Escape) {
            clearEntry();
            return std::nullopt;
        }
        if (key.key == Platform::Key::Backspace) {
            if (!bits.empty()) {
                bits.pop_back();
            }
        } else if (key.keyChar == U'0' || key.keyChar == U'1') {
            if (std::ssize(bits) < bitCount) {
                bits.push_back(key.keyChar == U'1' ? 1 : 0);
            }
            if (std::ssize(bits) == bitCount) {
                clearEntry();
                return bits;
            }
        }
    }
}

}  // namespace Program
