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
// Far more than a screen buffer's cells: blocks past it could not be shown anyway.
constexpr std::size_t kMaxShownTextBytes = std::size_t{16} << 20;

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
    return block.wordCount > 0 || block.passphrase || block.seed || block.rootKey;
}

// Rows of the block but for its word grid and the red line of a block without fields.
std::int64_t RowsButGrid(const ImportedExportBlock& block, int bufferWidth, bool last) {
    std::int64_t rows = 1;
    rows += block.dateLine.empty() ? 0 : 1;
    rows += block.noteLine.empty() ? 0 : 1;
    rows += block.passphrase ? FieldRows(*block.passphrase, bufferWidth) : 0;
    rows += block.seed ? FieldRows(*block.seed, bufferWidth) : 0;
    rows += block.rootKey ? FieldRows(*block.rootKey, bufferWidth) : 0;
    rows += last ? 0 : 2;
    return rows;
}

// The rows of the word grid, or of the red line that stands for missing fields.
std::int64_t GridOrNoFieldsRows(const ImportedExportBlock& block, int cellsPerRow) {
    const std::int64_t grid = block.wordCount > 0 ? 2 + GridRows(block.wordCount, cellsPerRow) + 1 : 0;
    return grid + (HasFields(block) ? 0 : 2);
}

// Rows from the block's first row to the row after it (and after the dashes that follow it).
std::int64_t BlockHeight(const ImportedExportBlock& block, int cellsPerRow, int bufferWidth, bool last) {
    return RowsButGrid(block, bufferWidth, last) + GridOrNoFieldsRows(block, cellsPerRow);
}

// Matches no block's fields.
constexpr unsigned kFieldsUnknown = ~0u;

// Which of the fields that take rows of their own the block has, one bit each.
unsigned FieldsPresent(const ImportedExportBlock& block) {
    return (block.dateLine.empty() ? 0u : 1u) | (block.noteLine.empty() ? 0u : 2u) | (block.passphrase ? 4u : 0u) |
           (block.seed ? 8u : 0u) | (block.rootKey ? 16u : 0u);
}

std::size_t TextBytes(const ImportedExportBlock& block) {
    const auto size = [](const std::optional<Platform::SecureString>& text) { return text ? text->size() : 0; };
    return block.dateLine.size() + block.noteLine.size() + size(block.passphrase) + size(block.seed) +
           size(block.rootKey);
}

// The line as far as the display reads it: cut before kMaxShownLineBytes, at a character's start.
std::string_view ShownPart(std::string_view line) {
    if (line.size() < kMaxShownLineBytes) {
        return line;
    }
    std::size_t cut = kMaxShownLineBytes - 1;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return line.substr(0, cut);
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

void DrawWordGrid(int& y, const Platform::SecureVector<std::uint16_t>& wordIndexes, int cellsPerRow) {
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
        Platform::SecureString cell = FormatWordGridCell(static_cast<int>(l + 1), bip39Words[wordIndexes[l]]);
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
    if (block.wordCount > 0) {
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

ImportedContentScreen::ImportedContentScreen()
    : bufferWidth_(Platform::CurrentConsole().BufferWidth()),
      cellsPerRow_(GridCellsPerRow(bufferWidth_)),
      bufferHeight_(Platform::CurrentConsole().BufferHeight()),
      // A block with more words than the buffer has grid cells is never drawn.
      parser_(static_cast<std::size_t>(std::max(bufferHeight_, 0)) * static_cast<std::size_t>(cellsPerRow_)) {}

void ImportedContentScreen::Keep(ImportedExportBlock block, bool last) {
    // The closing line goes on the row after the next empty one.
    const std::int64_t rows = BlockHeight(block, cellsPerRow_, bufferWidth_, last);
    const std::size_t bytes = TextBytes(block);
    if (full_ || rows_ + rows + 2 > bufferHeight_ || keptBytes_ + bytes > kMaxShownTextBytes) {
        full_ = true;
        return;
    }
    rows_ += rows;
    keptBytes_ += bytes;
    kept_.push_back({std::move(block), last});
}

std::int64_t ImportedContentScreen::OpenBlockHeight() {
    const ImportedExportBlock& open = parser_.OpenBlock();
    if (const unsigned fields = FieldsPresent(open); fields != openFields_) {
        openFields_ = fields;
        openRows_ = RowsButGrid(open, bufferWidth_, true);
    }
    return openRows_ + GridOrNoFieldsRows(open, cellsPerRow_);
}

LineFilter ImportedContentScreen::WantedLines() const {
    if (full_) {
        return LineFilter::NoLine();
    }
    return awaitingBlockStart_ ? LineFilter::StartingWith(kImportedBlockStart) : parser_.WantedLines();
}

void ImportedContentScreen::AddLine(std::string_view line) {
    // An empty line changes nothing.
    if (full_ || line.empty() || (awaitingBlockStart_ && !StartsImportedBlock(line))) {
        return;
    }
    awaitingBlockStart_ = false;
    if (StartsImportedBlock(line)) {
        openFields_ = kFieldsUnknown;  // a new open block
    }
    if (std::optional<ImportedExportBlock> closed = parser_.AddLine(ShownPart(line))) {
        Keep(std::move(*closed), false);
    }
    // Blocks only grow: once the open one could not be shown even as the last, it never will.
    if (!full_ && rows_ + OpenBlockHeight() + 2 > bufferHeight_) {
        if (parser_.OpenBlockIsTentative()) {
            awaitingBlockStart_ = true;
        } else {
            full_ = true;
        }
    }
}

void ImportedContentScreen::Show() {
    full_ = full_ || awaitingBlockStart_;
    Keep(parser_.Finish(), true);
    Platform::Console& console = Platform::CurrentConsole();
    console.Clear();
    int y = 0;
    for (const KeptBlock& kept : kept_) {
        DrawBlock(y, kept.block, cellsPerRow_, kept.last);
    }
    console.SetCursorPosition(0, std::min(y + 1, console.BufferHeight() - 1));
    console.WriteLine("Press any key to return to menu...");
    console.ReadKey();
}

void DisplayImportedContent(std::string_view text) {
    ImportedContentScreen screen;
    ExportTextLines lines(text);
    while (const std::optional<std::string_view> line = lines.Next()) {
        screen.AddLine(*line);
    }
    screen.Show();
}

}  // namespace Program
