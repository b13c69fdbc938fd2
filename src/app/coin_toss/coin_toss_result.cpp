/*
 * Turns the captured coin bits into the stored mnemonic and draws it below the bit groups.
 * DrawMnemonicResult reads `mnemonicWords` for `wordCount` entries, so StoreMnemonicFromBits must
 * have run first.
 */
#include "app/coin_toss/coin_toss_result.h"

#include <string>

#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/fitted_layout.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

using Platform::ConsoleColor;


}  // namespace

void StoreMnemonicFromBits(std::span<const std::int32_t> bits) {
    mnemonicWords = BuildMnemonicFromEntropyBits(bits);
    capturedCount = wordCount;
    capturedNumbers.clear();
    for (const Platform::SecureString& word : mnemonicWords) {
        // `.value()` requires every built word to be in the word list; adding 1 makes the list's
        // first word number 1.
        capturedNumbers.push_back(FindWordIndex(word).value() + 1);
    }
}

void DrawMnemonicResult(std::int32_t controlsRow, int wordsPerRow) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetCursorPosition(0, controlsRow);
    WriteLineColored("Mnemonic Seed", ConsoleColor::Cyan);

    const int wordsRow = controlsRow + 2;
    for (int i = 0; i < wordCount; ++i) {
        // The column is the word's place in its row times the cell width, and the row moves on
        // every wordsPerRow words: with 6 to a row, word 7 (i = 6) starts at column 0 of wordsRow
        // + 1.
        console.SetCursorPosition((i % wordsPerRow) * kWordGridCellWidth, wordsRow + i / wordsPerRow);
        Platform::SecureString cell = FormatWordGridCell(i + 1, mnemonicWords[static_cast<std::size_t>(i)]);
        // On screen the cell goes without its four trailing spaces.
        cell.resize(cell.size() - 4);
        if (i == wordCount - 1) {
            WriteColored(cell, ConsoleColor::Green);
        } else {
            console.Write(cell);
        }
    }
    // The `+ 2` leaves one blank row under the last row of words.
    console.SetCursorPosition(0, wordsRow + RowsOfCells(wordCount, wordsPerRow) + 2);
}

}  // namespace Program
