#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "exchange/imported_export_blocks.h"

namespace Program {

// Lines of this length or more are cut there before they are read for the display: no screen
// buffer shows more of a line, and the lines of a streamed file must fit in memory.
inline constexpr std::size_t kMaxShownLineBytes = std::size_t{1} << 20;

// The imported content screen, built from the lines of an export text given in order (from a
// text in memory or a file read as a stream), then shown. It keeps only the blocks that the
// screen buffer can show: a block that would push the closing line past the buffer's last row is
// not drawn, nor any block after it, and neither are blocks past kMaxShownTextBytes of kept text;
// so any number of lines takes bounded memory.
class ImportedContentScreen {
public:
    // Sized for the current console's screen buffer.
    ImportedContentScreen();

    // Reads the next line of the text.
    void AddLine(std::string_view line);
    // True once no later line can change what is shown: later lines may be left unread.
    bool IsFull() const { return full_; }
    // The lines that can still change what is shown; the others may be left unread.
    LineFilter WantedLines() const;

    // Clears the screen and shows what the text holds, block by block from row 0: date and
    // note lines, the mnemonic as a word grid, passphrase, BIP-39 seed and BIP-32 root key, with
    // a row of dashes between blocks; then "Press any key to return to menu..." and one key. On a
    // buffer too narrow for six whole grid cells a row (92 columns) the grid holds as many as fit,
    // a value longer than two rows moves the rows below it down, and the row of dashes between
    // blocks is cut to the buffer. Call it once, after the last line.
    void Show();

private:
    // A block to draw, and whether the text ends with it (no dashes after it).
    struct KeptBlock {
        ImportedExportBlock block;
        bool last = false;
    };

    // Keeps the block if it fits below the ones kept so far; after the first that does not, no
    // block is kept.
    void Keep(ImportedExportBlock block, bool last);

    // The open block's rows but for its word grid, which only change when one of its fields
    // appears; worked out again only then.
    std::int64_t OpenBlockHeight();

    int bufferWidth_;
    int cellsPerRow_;
    int bufferHeight_;
    ImportedBlockParser parser_;
    std::vector<KeptBlock> kept_;
    std::int64_t rows_ = 0;      // rows taken by the kept blocks
    std::size_t keptBytes_ = 0;  // text held by the kept blocks
    bool full_ = false;
    // The block before the first "Date:" line can no longer be shown: only such a line, which
    // drops it, can change what is shown.
    bool awaitingBlockStart_ = false;
    // Which fields the open block had when its rows were last worked out, and those rows.
    unsigned openFields_ = ~0u;  // none known yet
    std::int64_t openRows_ = 0;
};

// Shows the content of an export text held in memory, as ImportedContentScreen does. Changes no
// shared state.
void DisplayImportedContent(std::string_view text);

}  // namespace Program
