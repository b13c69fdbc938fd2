#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/import/imported_export_blocks.h"

namespace Program {

// Lines of this length or more are cut there before they are read for the display: no screen
// buffer shows more of a line, and the lines of a streamed file must fit in memory.
inline constexpr std::size_t kMaxShownLineBytes = std::size_t{1} << 20;

// The imported content screen, built from the lines of an export text given in order (from a
// text in memory or a file read as a stream), then shown. Content taller than the screen buffer
// scrolls it, as writing past its last row does, so the newest blocks stay: it keeps only the
// blocks that are not scrolled out of the buffer entirely, and the newest within
// kMaxShownTextBytes of kept text; so any number of lines takes bounded memory.
class ImportedContentScreen {
public:
    // Sized for the current console's screen buffer.
    ImportedContentScreen();

    // Reads the next line of the text.
    void AddLine(std::string_view line);
    // The lines that can still change what is shown; the others may be left unread.
    LineFilter WantedLines() const;

    // Clears the screen and shows what the text holds, block by block from row 0: date and
    // note lines, the mnemonic as a word grid, passphrase, BIP-39 seed and BIP-32 root key, with
    // a row of dashes between blocks; then "Press any key to return to menu..." and one key. A
    // date or note line of two rows runs into the row below it; a longer one, and a value longer
    // than two rows, moves the rows below it down. On a buffer too narrow for six whole grid cells
    // a row (92 columns) the grid holds as many as fit, and the row of dashes between blocks is
    // cut to the buffer. A mnemonic with more words than the buffer has grid cells gets a red line
    // saying so in place of its grid. Call it once, after the last line.
    void Show();

private:
    // How often a kept block follows itself, and the rows one of them takes with the dashes after
    // it and the text it holds: apart from the blocks, so that dropping the oldest looks at little
    // memory.
    struct KeptSize {
        std::size_t repeats = 0;
        std::int64_t rows = 0;
        std::size_t bytes = 0;
    };

    // Keeps the block below the ones kept so far, and drops those it scrolls away. A kept block's
    // storage is exchanged for that of a dropped one (or an empty one while the ring grows), so
    // that blocks come and go without allocating.
    void Keep(ImportedExportBlock& block);
    // The ring's slot of the index-th kept block, oldest first.
    std::size_t Slot(std::size_t index) const;
    // Rows from the block's first row to the row after the dashes that follow it.
    std::int64_t BlockHeight(const ImportedExportBlock& block) const;
    // Draws the block from row y, which moves to the row after it.
    void DrawBlock(int& y, const ImportedExportBlock& block, bool last) const;

    int bufferWidth_;
    int cellsPerRow_;
    int bufferHeight_;
    std::size_t maxWords_;
    std::string tooManyWordsLine_;
    ImportedBlockParser parser_;
    // A ring, oldest first from first_, of blocks and their sizes; a block equal to the one
    // before it is kept as a repeat of that one. The slots after the kept blocks hold dropped
    // blocks until their storage is taken again; all of it is wiped when the screen ends.
    std::vector<ImportedExportBlock> kept_;
    std::vector<KeptSize> keptSizes_;
    std::size_t first_ = 0;
    std::size_t keptCount_ = 0;   // slots of the ring in use
    std::size_t keptBlocks_ = 0;  // blocks they hold, repeats included
    std::int64_t rows_ = 0;      // rows taken by the kept blocks, with the dashes after each
    std::size_t keptBytes_ = 0;  // text held by the kept blocks
};

// Shows the content of an export text held in memory, as ImportedContentScreen does. Changes no
// shared state.
void DisplayImportedContent(std::string_view text);

}  // namespace Program
