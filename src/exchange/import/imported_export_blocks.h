#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/text/export_text_lines.h"
#include "exchange/text/word_index_table.h"
#include "platform/memory/secure_containers.h"

// How the imported content display reads an export text back, block by block. More lenient than
// the checksum test: words outside the list are left out, and every token ending in '.' is taken
// for a word number (WordNumbers::AnythingBeforeDot).
namespace Program {

// A value that a block may lack: a passphrase, a seed or a root key. Its storage stays when the
// block is emptied for the next one, so that blocks are read one after another without
// allocating.
class ImportedField {
public:
    ImportedField() = default;
    explicit ImportedField(std::string_view value) { Set(value); }

    explicit operator bool() const { return present_; }
    const Platform::SecureString& operator*() const { return text_; }
    const Platform::SecureString* operator->() const { return &text_; }

    // Written over the old value in the storage there is; only what the old one held past the
    // new one's end is wiped.
    void Set(std::string_view value);
    // No value; the old one is wiped.
    void Reset();

    friend bool operator==(const ImportedField& a, const ImportedField& b) {
        return a.present_ == b.present_ && (!a.present_ || a.text_ == b.text_);
    }
    // Exchanges the storage, with nothing copied, wiped or allocated.
    friend void swap(ImportedField& a, ImportedField& b) noexcept;

private:
    Platform::SecureString text_;
    bool present_ = false;
};

// What one export block holds, as far as the display shows it. All of it is decrypted text (the
// word indexes are the mnemonic), so it lives in wiping storage.
struct ImportedExportBlock {
    Platform::SecureString dateLine;  // raw, indentation kept; empty when the block has none
    Platform::SecureString noteLine;  // raw; empty when the block has none
    // Indexes into bip39Words of the mnemonic words, in order, up to the parser's limit (kept as
    // indexes, not strings, so a huge section costs little memory).
    Platform::SecureVector<std::uint16_t> wordIndexes;
    // The number of mnemonic words of the block; past the limit only that it is over the limit
    // (the limit plus one), since such a grid is never drawn.
    std::size_t wordCount = 0;
    ImportedField passphrase;  // raw, white space at the ends kept
    ImportedField seed;        // trimmed
    ImportedField rootKey;     // trimmed

    // Exchanges the storage of two blocks, with nothing copied, wiped or allocated.
    friend void swap(ImportedExportBlock& a, ImportedExportBlock& b) noexcept;
};

// Begins the raw line (not trimmed) of every block.
inline constexpr std::string_view kImportedBlockStart = "Date:";

// True when the raw line (not trimmed) begins with "Date:", which starts a block.
bool StartsImportedBlock(std::string_view rawLine);

// Reads the blocks of an export text from its lines, given one at a time in order, so that the
// text may be a stream. A block starts at every line that begins with "Date:" (not trimmed);
// lines before the first such line belong to no block. When no line begins so, the whole text is
// one block.
class ImportedBlockParser {
public:
    // Blocks keep the indexes of their first maxWordIndexes words; the rest are only counted. A
    // block's mnemonic sections are read until they hold more words than that, or more than twice
    // (and one) as many tokens that are no words, word numbers included.
    explicit ImportedBlockParser(std::size_t maxWordIndexes) : maxWordIndexes_(maxWordIndexes) {}

    // True when the line closes the open block, because it starts a new one: before the line is
    // given to AddLine, the open block is complete, and the caller may take its storage.
    bool ClosesBlock(std::string_view line) const { return sawBlockStart_ && StartsImportedBlock(line); }
    // Reads the next line. A line that starts a block empties the open block first, in place, so
    // that a file of a billion blocks allocates nothing for them.
    void AddLine(std::string_view line);
    // After the last line: the block still open (the only one when no line began with "Date:").
    ImportedExportBlock Finish();

    // The block being read. Its height on screen only grows as lines come. The caller may
    // exchange it (swap) for storage of another block, whatever that holds, when ClosesBlock.
    const ImportedExportBlock& OpenBlock() const { return block_; }
    ImportedExportBlock& OpenBlock() { return block_; }
    // The lines that can still change what is read: every line while the open section takes a
    // value, otherwise only those that may be a date, note or heading line (a marker or separator
    // row closes a section, but one that takes no value reads on as none). The raw bytes of a
    // line and their UTF-8 decoding are wanted alike.
    LineFilter WantedLines() const;

private:
    // The section whose value lines are being read.
    enum class Section { None, Mnemonic, Passphrase, Bip39, Bip32 };

    // Empties the open block for the one that a line beginning with "Date:" starts.
    void StartBlock();
    // True when the open block holds nothing but its date line.
    bool IsDateLineOnly() const;
    // Reads the line into the open block.
    void ReadLine(std::string_view line);
    void ReadMnemonicTokens(std::string_view trimmed);
    bool TakesValueLines() const;

    std::size_t maxWordIndexes_;
    WordIndexTable words_;
    ImportedExportBlock block_;
    Section section_ = Section::None;
    // Tokens of the block's mnemonic sections that are no words of the list (word numbers too).
    std::size_t otherTokens_ = 0;
    // Until a line begins with "Date:", the lines read form a block only if none ever does.
    bool sawBlockStart_ = false;
};

}  // namespace Program
