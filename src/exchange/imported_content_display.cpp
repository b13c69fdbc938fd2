#include "exchange/imported_content_display.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/program_state.h"
#include "exchange/imported_export_blocks.h"
#include "platform/console/console.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"
#include "ui/fitted_layout.h"
#include "ui/retry_prompt.h"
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

// The cells the text takes on screen as it is shown: two for a wide character, none for a
// combining mark, one for a character shown as U+FFFD.
std::int64_t CellCount(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return static_cast<std::int64_t>(text.size());
    }
    std::int64_t cells = 0;
    Platform::ForEachShownCodePoint(Platform::DecodeUtf8(text),
                                    [&](std::size_t, char32_t shown) { cells += Platform::CharacterWidth(shown); });
    return cells;
}

// Rows a line written at column 0 takes: it goes on in the rows below when wider than the buffer.
std::int64_t LineRows(std::string_view text, int bufferWidth) {
    const int width = std::max(bufferWidth, 1);
    return std::max<std::int64_t>(1, (CellCount(text) + width - 1) / width);
}

// Rows from a field's heading to the next field: the heading, the value and an empty row; a value
// longer than two buffer rows (a long passphrase, or the seed in a narrow window) takes more.
std::int64_t FieldRows(std::string_view value, int bufferWidth) {
    return std::max<std::int64_t>(3, 1 + LineRows(value, bufferWidth));
}

bool SameBlock(const ImportedExportBlock& a, const ImportedExportBlock& b) {
    return a.dateLine == b.dateLine && a.noteLine == b.noteLine && a.wordCount == b.wordCount &&
           a.wordIndexes == b.wordIndexes && a.passphrase == b.passphrase && a.seed == b.seed &&
           a.rootKey == b.rootKey;
}

bool HasFields(const ImportedExportBlock& block) {
    return block.wordCount > 0 || block.passphrase || block.seed || block.rootKey;
}

// Rows of the block but for its word grid and the red line of a block without fields, with the
// dashes after it.
std::int64_t RowsButGrid(const ImportedExportBlock& block, int bufferWidth) {
    std::int64_t rows = 1;
    rows += block.dateLine.empty() ? 0 : LineRows(block.dateLine, bufferWidth);
    rows += block.noteLine.empty() ? 0 : LineRows(block.noteLine, bufferWidth);
    rows += block.passphrase ? FieldRows(*block.passphrase, bufferWidth) : 0;
    rows += block.seed ? FieldRows(*block.seed, bufferWidth) : 0;
    rows += block.rootKey ? FieldRows(*block.rootKey, bufferWidth) : 0;
    return rows + 2;
}

// The rows of the word grid, or of the red line that stands for missing fields.
std::int64_t GridOrNoFieldsRows(const ImportedExportBlock& block, int cellsPerRow) {
    const std::int64_t grid = block.wordCount > 0 ? 2 + GridRows(block.wordCount, cellsPerRow) + 1 : 0;
    return grid + (HasFields(block) ? 0 : 2);
}

// Rows from the block's first row to the row after the dashes that follow it.
std::int64_t BlockHeight(const ImportedExportBlock& block, int cellsPerRow, int bufferWidth) {
    return RowsButGrid(block, bufferWidth) + GridOrNoFieldsRows(block, cellsPerRow);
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

// Makes rows y to y + rows - 1 (as many as the buffer holds) part of the buffer: when they pass its
// last row, the buffer scrolls up as writing past it does, and y moves up with it. In a buffer of a
// row or two, what was written last may have scrolled y above the buffer: the rows start at its top.
void MakeRoom(int& y, std::int64_t rows) {
    Platform::Console& console = Platform::CurrentConsole();
    const int height = console.BufferHeight();
    y = std::max(y, 0);
    const std::int64_t over = y + std::min<std::int64_t>(rows, height) - height;
    if (over <= 0) {
        return;
    }
    console.SetCursorPosition(0, height - 1);
    console.Write(std::string(static_cast<std::size_t>(over), '\n'));
    y -= static_cast<int>(over);
}

// Writes the text and a line break at column 0 of row y, in the colour when one is given; y moves
// to the row after the text's rows. A text taller than the buffer scrolls it while it is written.
// The text comes from the file: its controls are shown, never obeyed.
void WriteRows(int& y, std::string_view fileText, std::optional<ConsoleColor> color = std::nullopt) {
    const Platform::SecureString text = Platform::ShownText(fileText);
    Platform::Console& console = Platform::CurrentConsole();
    const int width = std::max(console.BufferWidth(), 1);
    const std::int64_t rows = LineRows(text, width);
    MakeRoom(y, rows);
    console.SetCursorPosition(0, y);
    if (color) {
        WriteLineColored(text, *color);
    } else {
        console.WriteLine(text);
    }
    // The line break leaves the cursor this far below a text that scrolled nothing.
    const std::int64_t cursorRow = y + CellCount(text) / width + 1;
    y -= static_cast<int>(cursorRow - console.GetCursorPosition().row);
    y += static_cast<int>(rows);
}

// A heading, its value on the next row and an empty row.
void DrawField(int& y, std::string_view heading, std::string_view value) {
    WriteRows(y, heading, ConsoleColor::Cyan);
    WriteRows(y, value);
    // A value of two rows or more fills the empty row.
    if (LineRows(value, Platform::CurrentConsole().BufferWidth()) == 1) {
        ++y;
    }
}

void DrawWordGrid(int& y, const Platform::SecureVector<std::uint16_t>& wordIndexes, int cellsPerRow) {
    Platform::Console& console = Platform::CurrentConsole();
    WriteRows(y, "Mnemonic Seed", ConsoleColor::Cyan);
    ++y;
    const auto perRow = static_cast<std::size_t>(cellsPerRow);
    for (std::size_t l = 0; l < wordIndexes.size(); ++l) {
        if (l % perRow == 0) {
            if (l > 0) {
                ++y;
            }
            MakeRoom(y, 1);
        }
        console.SetCursorPosition(static_cast<int>(l % perRow) * kWordGridCellWidth, y);
        if (l + 1 == wordIndexes.size()) {
            console.SetForegroundColor(ConsoleColor::Green);
        }
        // The number is the word's place in the grid, not the number the file gave it.
        Platform::SecureString cell = FormatWordGridCell(static_cast<int>(l + 1), bip39Words[wordIndexes[l]]);
        cell.resize(cell.size() - kGridCellPadding);
        console.Write(cell);
        console.ResetColor();
    }
    y += 2;
}

void DrawBlock(int& y, const ImportedExportBlock& block, int cellsPerRow, bool last) {
    if (!block.dateLine.empty()) {
        WriteRows(y, block.dateLine, ConsoleColor::Yellow);
    }
    if (!block.noteLine.empty()) {
        WriteRows(y, block.noteLine, ConsoleColor::Yellow);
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
        WriteRows(y, "No supported exported fields were found in this block.", ConsoleColor::Red);
        ++y;
    }
    if (!last) {
        // The row of dashes is cut to the window, so it never wraps onto the empty row below.
        const int width = std::min(kBlockSeparatorLength, Platform::CurrentConsole().BufferWidth() - 1);
        WriteRows(y, std::string(static_cast<std::size_t>(std::max(width, 0)), '-'));
        ++y;
    }
}

}  // namespace

ImportedContentScreen::ImportedContentScreen()
    : bufferWidth_(Platform::CurrentConsole().BufferWidth()),
      cellsPerRow_(GridCellsPerRow(bufferWidth_)),
      bufferHeight_(Platform::CurrentConsole().BufferHeight()),
      maxWords_(static_cast<std::size_t>(std::max(bufferHeight_, 0)) * static_cast<std::size_t>(cellsPerRow_)),
      parser_(maxWords_) {}

void ImportedContentScreen::Keep(ImportedExportBlock& block) {
    if (block.wordCount > maxWords_) {
        return;
    }
    if (keptCount_ > 0 && SameBlock(kept_[Slot(keptCount_ - 1)], block)) {
        // A file may repeat one block a billion times: the repeats take no storage.
        KeptSize& newest = keptSizes_[Slot(keptCount_ - 1)];
        ++newest.repeats;
        rows_ += newest.rows;
        keptBytes_ += newest.bytes;
    } else {
        if (keptCount_ == kept_.size()) {
            const auto first = static_cast<std::ptrdiff_t>(first_);
            std::rotate(kept_.begin(), kept_.begin() + first, kept_.end());
            std::rotate(keptSizes_.begin(), keptSizes_.begin() + first, keptSizes_.end());
            first_ = 0;
            kept_.emplace_back();
            keptSizes_.emplace_back();
        }
        const std::int64_t rows = BlockHeight(block, cellsPerRow_, bufferWidth_);
        const std::size_t bytes = TextBytes(block);
        rows_ += rows;
        keptBytes_ += bytes;
        const std::size_t slot = Slot(keptCount_);
        swap(kept_[slot], block);
        keptSizes_[slot] = {1, rows, bytes};
        ++keptCount_;
    }
    ++keptBlocks_;
    // Shown, the kept blocks (the last without its dashes), an empty row, the closing line and its
    // line break take rows_ + 1 rows; what passes the buffer's height scrolls off its top. The
    // oldest block goes once all of it would.
    while (keptBlocks_ > 1 &&
           (rows_ - keptSizes_[first_].rows + 1 >= bufferHeight_ || keptBytes_ > kMaxShownTextBytes)) {
        KeptSize& oldest = keptSizes_[first_];
        rows_ -= oldest.rows;
        keptBytes_ -= oldest.bytes;
        --keptBlocks_;
        if (--oldest.repeats == 0) {
            first_ = Slot(1);
            --keptCount_;
        }
    }
}

std::size_t ImportedContentScreen::Slot(std::size_t index) const {
    const std::size_t at = first_ + index;
    return at < kept_.size() ? at : at - kept_.size();
}

bool ImportedContentScreen::OpenBlockIsTooLong() const { return parser_.OpenBlock().wordCount > maxWords_; }

LineFilter ImportedContentScreen::WantedLines() const {
    return OpenBlockIsTooLong() ? LineFilter::StartingWith(kImportedBlockStart) : parser_.WantedLines();
}

void ImportedContentScreen::AddLine(std::string_view line) {
    // An empty line changes nothing.
    if (line.empty() || (OpenBlockIsTooLong() && !StartsImportedBlock(line))) {
        return;
    }
    const std::string_view shown = ShownPart(line);
    if (parser_.ClosesBlock(shown)) {
        Keep(parser_.OpenBlock());
    }
    parser_.AddLine(shown);
}

void ImportedContentScreen::Show() {
    ImportedExportBlock last = parser_.Finish();
    Keep(last);
    Platform::Console& console = Platform::CurrentConsole();
    console.Clear();
    int y = 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < keptCount_; ++i) {
        for (std::size_t repeat = 0; repeat < keptSizes_[Slot(i)].repeats; ++repeat) {
            DrawBlock(y, kept_[Slot(i)], cellsPerRow_, ++drawn == keptBlocks_);
        }
    }
    ++y;
    WriteRows(y, "Press any key to return to menu...");
    ReadKeyAfterResult();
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
