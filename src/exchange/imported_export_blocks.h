#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/export_text_lines.h"

// How the imported content display reads an export text back, block by block. More lenient than
// the checksum test: words outside the list are left out, and every token ending in '.' is taken
// for a word number.
namespace Program {

// What one export block holds, as far as the display shows it.
struct ImportedExportBlock {
    std::string dateLine;  // raw, indentation kept; empty when the block has none
    std::string noteLine;  // raw; empty when the block has none
    // Indexes into bip39Words of the mnemonic words, in order (kept as indexes, not strings, so a
    // huge section costs little memory).
    std::vector<std::uint16_t> wordIndexes;
    std::optional<std::string> passphrase;  // raw, white space at the ends kept
    std::optional<std::string> seed;        // trimmed
    std::optional<std::string> rootKey;     // trimmed
};

// Reads the blocks of an export text in order. A block starts at every line that begins with
// "Date:" (not trimmed); lines before the first such line belong to no block. When no line
// begins so, the whole text is one block. The text must outlive the reader.
class ImportedBlockReader {
public:
    explicit ImportedBlockReader(std::string_view text);
    // The next block; none after the last.
    std::optional<ImportedExportBlock> Next();
    // True while another block follows the ones read so far.
    bool HasMore() const { return pending_.has_value(); }

private:
    ExportTextLines lines_;
    // The first line of the next block, already read.
    std::optional<std::string_view> pending_;
};

}  // namespace Program
