#include "exchange/imported_content_display.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "exchange/imported_export_blocks.h"
#include "platform/console/console.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"
#include "ui/fitted_layout.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

// The four trailing spaces of a grid cell are not written on screen.
constexpr std::size_t kGridCellPadding = 4;
constexpr int kGridCellTextWidth = kWordGridCellWidth - static_cast<int>(kGridCellPadding);
constexpr int kBlockSeparatorLength = 91;

// Six cells a row need 92 columns; a narrower buffer gets as many whole cells a row as it holds.
int GridCellsPerRow(int bufferWidth) {
    return CellsPerRow(bufferWidth, kWordGridCellWidth, kGridCellTextWidth, kWordGridColumns);
}

std::int64_t GridRows(std::size_t wordCount, int cellsPerRow) {
    return (static_cast<std::int64_t>(wordCount) + cellsPerRow - 1) / cellsPerRow;
}

// Rows from a field's heading to the next field: the heading, the value and an empty row; a value
// longer than two buffer rows (a long passphrase, or the seed in a narrow window) takes more.
std::int64_t FieldRows(std::string_view value, int bufferWidth) {
    const auto characters = static_cast<std::int64_t>(Platform::DecodeUtf8(value).size());
    return std::max<std::int64_t>(3, 1 + (characters + bufferWidth - 1) / std::max(bufferWidth, 1));
}

bool HasFields(const ImportedExportBlock& block) {
    return !block.wordIndexes.empty() || block.passphrase || block.seed || block.rootKey;
}

// Rows from the block's first row to the row after it (and after the dashes that follow it).
std::int64_t BlockHeight(const ImportedExportBlock& block, int cellsPerRow, int bufferWidth, bool last) {
    std::int64_t rows = 1;
    rows += block.dateLine.empty() ? 0 : 1;
    rows += block.noteLine.empty() ? 0 : 1;
    if (!block.wordIndexes.empty()) {
        rows += 2 + GridRows(block.wordIndexes.size(), cellsPerRow) + 1;
    }
    rows += block.passphrase ? FieldRows(*block.passphrase, bufferWidth) : 0;
    rows += block.seed ? FieldRows(*block.seed, bufferWidth) : 0;
    rows += block.rootKey ? FieldRows(*block.rootKey, bufferWidth) : 0;
    rows += HasFields(block) ? 0 : 2;
    rows += last ? 0 : 2;
    return rows;
}

void WriteLineAt(int row, std::string_view text) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetCursorPosition(0, row);
    console.WriteLine(text);
}

void WriteColoredLineAt(int row, std::string_view text, ConsoleColor color) {
    Platform::CurrentConsole().SetCursorPosition(0, row);
    WriteLineColored(text, color);
}

// A heading, its value on the next row and an empty row.
void DrawField(int& y, std::string_view heading, std::string_view value) {
    WriteColoredLineAt(y, heading, ConsoleColor::Cyan);
    WriteLineAt(y + 1, value);
    y += static_cast<int>(FieldRows(value, Platform::CurrentConsole().BufferWidth()));
}

void DrawWordGrid(int& y, const std::vector<std::uint16_t>& wordIndexes, int cellsPerRow) {
    Platform::Console& console = Platform::CurrentConsole();
    WriteColoredLineAt(y, "Mnemonic Seed", ConsoleColor::Cyan);
    y += 2;
    for (std::size_t l = 0; l < wordIndexes.size(); ++l) {
        const int column = static_cast<int>(l % static_cast<std::size_t>(cellsPerRow)) * kWordGridCellWidth;
        console.SetCursorPosition(column, y + static_cast<int>(l / static_cast<std::size_t>(cellsPerRow)));
        if (l + 1 == wordIndexes.size()) {
            console.SetForegroundColor(ConsoleColor::Green);
        }
        // The number is the word's place in the grid, not the number the file gave it.
        std::string cell = FormatWordGridCell(static_cast<int>(l + 1), bip39Words[wordIndexes[l]]);
        cell.resize(cell.size() - kGridCellPadding);
        console.Write(cell);
        console.ResetColor();
    }
    y += static_cast<int>(GridRows(wordIndexes.size(), cellsPerRow)) + 1;
}

void DrawBlock(int& y, const ImportedExportBlock& block, int cellsPerRow, bool last) {
    if (!block.dateLine.empty()) {
        WriteColoredLineAt(y++, block.dateLine, ConsoleColor::Yellow);
    }
    if (!block.noteLine.empty()) {
        WriteColoredLineAt(y++, block.noteLine, ConsoleColor::Yellow);
    }
    Platform::CurrentConsole().ResetColor();
    ++y;
    if (!block.wordIndexes.empty()) {
        DrawWordGrid(y, block.wordIndexes, cellsPerRow);
    }
    if (block.passphrase) {
        DrawField(y, "Passphrase", *block.passphrase);
    }
    if (block.seed) {
        DrawField(y, "BIP39 Seed", *block.seed);
    }
    if (block.rootKey) {
        DrawField(y, "BIP32 Root Key", *block.rootKey);
    } else if (!HasFields(block)) {
        WriteColoredLineAt(y, "No supported exported fields were found in this block.", ConsoleColor::Red);
        y += 2;
    }
    if (!last) {
        // The row of dashes is cut to the window, so it never wraps onto the empty row below.
        const int width = std::min(kBlockSeparatorLength, Platform::CurrentConsole().BufferWidth() - 1);
        WriteLineAt(y, std::string(static_cast<std::size_t>(std::max(width, 0)), '-'));
        y += 2;
    }
}

}  // namespace

void DisplayImportedContent(std::string_view text) {
    Platform::Console& console = Platform::CurrentConsole();
    console.Clear();
    const int cellsPerRow = GridCellsPerRow(console.BufferWidth());
    int y = 0;
    ImportedBlockReader reader(text);
    while (std::optional<ImportedExportBlock> block = reader.Next()) {
        const bool last = !reader.HasMore();
        // The closing line goes on the row after the next empty one; a block that would push it
        // past the buffer's last row is not drawn, and neither is any block after it.
        if (y + BlockHeight(*block, cellsPerRow, console.BufferWidth(), last) + 2 > console.BufferHeight()) {
            break;
        }
        DrawBlock(y, *block, cellsPerRow, last);
    }
    console.SetCursorPosition(0, std::min(y + 1, console.BufferHeight() - 1));
    console.WriteLine("Press any key to return to menu...");
    console.ReadKey();
}

}  // namespace Program
