#include "exchange/import/imported_content_display.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/program_state.h"
#include "exchange/import/imported_export_blocks.h"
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
constexpr std::string_view kNoFieldsLine = "No supported exported fields were found in this block.";
// Far more than a screen buffer's cells: blocks past it could not be shown anyway.
constexpr std::size_t kMaxShownTextBytes = std::size_t{16} << 20;

// Six cells a row need 92 columns; a narrower buffer gets as many whole cells a row as it holds.
int GridCellsPerRow(int bufferWidth) {
    return CellsPerRow(bufferWidth, kWordGridCellWidth, kGridCellTextWidth, kWordGridColumns);
}

std::int64_t GridRows(std::size_t wordCount, int cellsPerRow) {
    return (static_cast<std::int64_t>(wordCount) + cellsPerRow - 1) / cellsPerRow;
}

// The cells a code point from a file takes on screen where its neighbours do not matter: two for a
// wide character, none for a combining mark, one for a character shown as U+FFFD.
int ShownCells(char32_t c) { return Platform::CharacterWidth(Platform::ShownCodePoint(0, c, 0)); }

// ShownCells of every code point below U+10000, looked up once: every character of every block
// kept is measured. Made for all of them alike, so it tells nothing of the text read.
const std::array<std::uint8_t, 0x10000>& BasicPlaneCells() {
    static const std::array<std::uint8_t, 0x10000> cells = [] {
        std::array<std::uint8_t, 0x10000> table{};
        for (char32_t c = 0; c < table.size(); ++c) {
            table[c] = static_cast<std::uint8_t>(ShownCells(c));
        }
        return table;
    }();
    return cells;
}

// The cells the text takes on screen as it is shown; a joiner, a modifier, a selector, a keycap mark
// or a regional indicator counts by its neighbours.
std::int64_t CellCount(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return static_cast<std::int64_t>(text.size());
    }
    const std::array<std::uint8_t, 0x10000>& basicPlane = BasicPlaneCells();
    std::int64_t cells = 0;
    char32_t before = 0;
    std::optional<char32_t> current;
    const auto count = [&](char32_t after) {
        if (Platform::DependsOnNeighbours(*current)) {
            cells += Platform::CharacterWidth(Platform::ShownCodePoint(before, *current, after));
        } else {
            cells += *current < basicPlane.size() ? basicPlane[*current] : ShownCells(*current);
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        const Platform::DecodedCodePoint next = NextCodePoint(text, at);
        if (current) {
            count(next.value);
            before = *current;
        }
        current = next.value;
        at = next.next;
    }
    if (current) {
        count(0);
    }
    return cells;
}

// Rows a line written at column 0 takes: it goes on in the rows below when wider than the buffer.
std::int64_t LineRows(std::string_view text, int bufferWidth) {
    const int width = std::max(bufferWidth, 1);
    return std::max<std::int64_t>(1, (CellCount(text) + width - 1) / width);
}

// Rows by which a date or note line moves what follows down: one, as the layout counts them; the
// second row of a line of two runs into the row below, which the layout leaves empty or writes
// over. A longer line would run into the block's first rows, and moves them down instead.
std::int64_t DateOrNoteRows(std::int64_t rows) { return rows == 2 ? 1 : rows; }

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

// Rows of the block but for its word grid and its red lines, with the dashes after it.
std::int64_t RowsButGrid(const ImportedExportBlock& block, int bufferWidth) {
    std::int64_t rows = 1;
    rows += block.dateLine.empty() ? 0 : DateOrNoteRows(LineRows(block.dateLine, bufferWidth));
    rows += block.noteLine.empty() ? 0 : DateOrNoteRows(LineRows(block.noteLine, bufferWidth));
    rows += block.passphrase ? FieldRows(*block.passphrase, bufferWidth) : 0;
    rows += block.seed ? FieldRows(*block.seed, bufferWidth) : 0;
    rows += block.rootKey ? FieldRows(*block.rootKey, bufferWidth) : 0;
    return rows + 2;
}

// A red line with an empty row below it.
std::int64_t RedLineRows(std::string_view text, int bufferWidth) { return LineRows(text, bufferWidth) + 1; }

std::size_t TextBytes(const ImportedExportBlock& block) {
    const auto size = [](const ImportedField& field) { return field ? field->size() : 0; };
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
// to the row after the text's rows, which are returned. A text taller than the buffer scrolls it
// while it is written. The text comes from the file: its controls are shown, never obeyed.
std::int64_t WriteRows(int& y, std::string_view fileText, std::optional<ConsoleColor> color = std::nullopt) {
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
    return rows;
}

// A date or note line, yellow; y moves on as DateOrNoteRows says.
void WriteDateOrNoteLine(int& y, std::string_view line) {
    const std::int64_t rows = WriteRows(y, line, ConsoleColor::Yellow);
    y -= static_cast<int>(rows - DateOrNoteRows(rows));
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

}  // namespace

void ImportedContentScreen::DrawBlock(int& y, const ImportedExportBlock& block, bool last) const {
    if (!block.dateLine.empty()) {
        WriteDateOrNoteLine(y, block.dateLine);
    }
    if (!block.noteLine.empty()) {
        WriteDateOrNoteLine(y, block.noteLine);
    }
    Platform::CurrentConsole().ResetColor();
    ++y;
    if (block.wordCount > maxWords_) {
        WriteRows(y, tooManyWordsLine_, ConsoleColor::Red);
        ++y;
    } else if (block.wordCount > 0) {
        DrawWordGrid(y, block.wordIndexes, cellsPerRow_);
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
        WriteRows(y, kNoFieldsLine, ConsoleColor::Red);
        ++y;
    }
    if (!last) {
        // The row of dashes is cut to the window, so it never wraps onto the empty row below.
        const int width = std::min(kBlockSeparatorLength, Platform::CurrentConsole().BufferWidth() - 1);
        WriteRows(y, std::string(static_cast<std::size_t>(std::max(width, 0)), '-'));
        ++y;
    }
}

ImportedContentScreen::ImportedContentScreen()
    : bufferWidth_(Platform::CurrentConsole().BufferWidth()),
      cellsPerRow_(GridCellsPerRow(bufferWidth_)),
      bufferHeight_(Platform::CurrentConsole().BufferHeight()),
      maxWords_(static_cast<std::size_t>(std::max(bufferHeight_, 0)) * static_cast<std::size_t>(cellsPerRow_)),
      tooManyWordsLine_("The mnemonic of this block has more than " + std::to_string(maxWords_) +
                        " words, too many to show on this screen."),
      parser_(maxWords_) {}

std::int64_t ImportedContentScreen::BlockHeight(const ImportedExportBlock& block) const {
    std::int64_t rows = RowsButGrid(block, bufferWidth_);
    if (block.wordCount > maxWords_) {
        rows += RedLineRows(tooManyWordsLine_, bufferWidth_);
    } else if (block.wordCount > 0) {
        rows += 2 + GridRows(block.wordCount, cellsPerRow_) + 1;
    }
    return rows + (HasFields(block) ? 0 : RedLineRows(kNoFieldsLine, bufferWidth_));
}

void ImportedContentScreen::Keep(ImportedExportBlock& block) {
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
        const std::int64_t rows = BlockHeight(block);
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

LineFilter ImportedContentScreen::WantedLines() const { return parser_.WantedLines(); }

void ImportedContentScreen::AddLine(std::string_view line) {
    // An empty line changes nothing.
    if (line.empty()) {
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
            DrawBlock(y, kept_[Slot(i)], ++drawn == keptBlocks_);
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
