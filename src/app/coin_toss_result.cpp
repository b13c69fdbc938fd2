/*
 * Finishes a coin toss run by waiting for a wide enough window, turning the captured bits into the
 * mnemonic words and their numbers in shared program state, and drawing those words as a grid.
 * StoreMnemonicFromBits must run before DrawMnemonicResult, which reads mnemonicWords for each of
 * wordCount cells.
 */
#include "app/coin_toss_result.h"

#include <string>

#include "app/drawing_routines.h"
#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

constexpr int kWordCellWidth = 16;

}  // namespace

void WaitForResultWidth(std::int32_t statusRow, int columnsNeeded) {
    Platform::Console& console = Platform::CurrentConsole();
    // Returning here also skips clearing the row below the status row, so a window that was wide
    // enough loses nothing there.
    if (console.BufferWidth() >= columnsNeeded) {
        return;
    }
    while (console.BufferWidth() < columnsNeeded) {
        WriteStatus(statusRow,
                    "Widen The Window To " + std::to_string(columnsNeeded) +
                        " Columns, Then Press Any Key...",
                    ConsoleColor::Red);
        // Any key rechecks the width; a still narrow window gets the message again and another
        // wait.
        console.ReadKey();
    }
    // In the narrow window the message may have wrapped onto the empty row below; the status line
    // that follows overwrites its own row.
    ClearConsoleLine(statusRow + 1);
}

void StoreMnemonicFromBits(std::span<const std::int32_t> bits) {
    mnemonicWords = BuildMnemonicFromEntropyBits(bits);
    capturedCount = wordCount;
    capturedNumbers.clear();
    for (const std::string& word : mnemonicWords) {
        // FindWordIndex gives the list position from 0; adding 1 stores the word number shown, so
        // the first list word becomes 1.
        capturedNumbers.push_back(FindWordIndex(word).value() + 1);
    }
}

void DrawMnemonicResult(std::int32_t controlsRow) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetCursorPosition(0, controlsRow);
    WriteLineColored("Mnemonic Seed", ConsoleColor::Cyan);

    const int wordsRow = controlsRow + 2;
    for (int i = 0; i < wordCount; ++i) {
        // With six columns, word 8 (i = 7) sits at column 16 of the second words row.
        console.SetCursorPosition((i % kWordGridColumns) * kWordCellWidth, wordsRow + i / kWordGridColumns);
        std::string cell = FormatWordGridCell(i + 1, mnemonicWords[static_cast<std::size_t>(i)]);
        // On screen the cell goes without its four trailing spaces.
        cell.resize(cell.size() - 4);
        if (i == wordCount - 1) {
            WriteColored(cell, ConsoleColor::Green);
        } else {
            console.Write(cell);
        }
    }
    const int wordRows = (wordCount + kWordGridColumns - 1) / kWordGridColumns;
    console.SetCursorPosition(0, wordsRow + wordRows + 2);
}

}  // namespace Program
