/*
 * Parses export text into display blocks one line at a time. AddLine starts a new block at each
 * line beginning with "Date:", then classifies the trimmed line: it records a date or note line,
 * switches the current section on a heading, or feeds an ordinary line to that section. Finish
 * hands over the open block. Mnemonic lines become word-list indexes, capped so a huge section
 * takes bounded memory.
 */
#include "exchange/imported_export_blocks.h"

#include <utility>

#include "core/word_lookup.h"
#include "platform/text/unicode.h"
#include "platform/text/white_space.h"

namespace Program {

namespace {

constexpr std::string_view kBlockStart = "Date:";

}  // namespace

// The raw line is compared, so an indented "Date:" starts no block; substr keeps a shorter line
// from being read past its end.
bool StartsImportedBlock(std::string_view rawLine) { return rawLine.substr(0, kBlockStart.size()) == kBlockStart; }

void ImportedBlockParser::ReadMnemonicTokens(std::string_view trimmed) {
    SpaceTokens tokens(trimmed);
    // Runs until wordCount passes the cap by one, and the count goes on past the stored indexes,
    // so a count above maxWordIndexes_ marks a section too long to show. With a cap of 2 and three
    // words, all three are counted and two are stored.
    while (block_.wordCount <= maxWordIndexes_) {
        const std::optional<std::string_view> token = tokens.Next();
        if (!token) {
            break;
        }
        // Tokens ending in '.' are taken for word numbers and skipped.
        if (token->back() == '.') {
            continue;
        }
        // The token is lowercased first, so a word in capitals still matches; tokens not in the
        // list are dropped without being counted.
        if (const std::optional<std::int32_t> index = FindWordIndex(Platform::ToLowerInvariant(*token))) {
            if (block_.wordIndexes.size() < maxWordIndexes_) {
                block_.wordIndexes.push_back(static_cast<std::uint16_t>(*index));
            }
            ++block_.wordCount;
        }
    }
}

std::optional<ImportedExportBlock> ImportedBlockParser::AddLine(std::string_view line) {
    std::optional<ImportedExportBlock> closed;
    if (StartsImportedBlock(line)) {
        // The first block start drops what came before it; every later one closes a block.
        if (sawBlockStart_) {
            // The finished block is returned, and the parser starts an empty one.
            closed = std::exchange(block_, ImportedExportBlock{});
        } else {
            block_ = ImportedExportBlock{};
        }
        sawBlockStart_ = true;
        section_ = Section::None;
    }
    const std::string_view trimmed = Platform::TrimWhiteSpace(line);
    switch (ClassifyExportLine(trimmed)) {
        case ExportLineKind::DateLine:
            block_.dateLine = line;
            section_ = Section::None;
            break;
        case ExportLineKind::NoteLine:
            block_.noteLine = line;
            section_ = Section::None;
            break;
        case ExportLineKind::MnemonicHeading:
            section_ = Section::Mnemonic;
            break;
        case ExportLineKind::PassphraseHeading:
            section_ = Section::Passphrase;
            break;
        case ExportLineKind::Bip39SeedHeading:
            section_ = Section::Bip39;
            break;
        case ExportLineKind::Bip32RootKeyHeading:
            section_ = Section::Bip32;
            break;
        case ExportLineKind::NewExportMarker:
        case ExportLineKind::SeparatorRow:
            section_ = Section::None;
            break;
        case ExportLineKind::Empty:
            break;
        case ExportLineKind::Other:
            if (section_ == Section::Mnemonic) {
                ReadMnemonicTokens(trimmed);
            } else if (section_ == Section::Passphrase && !block_.passphrase) {
                block_.passphrase = Platform::SecureString(line);
            } else if (section_ == Section::Bip39 && !block_.seed) {
                block_.seed = Platform::SecureString(trimmed);
            } else if (section_ == Section::Bip32 && !block_.rootKey) {
                block_.rootKey = Platform::SecureString(trimmed);
            }
            break;
    }
    return closed;
}

ImportedExportBlock ImportedBlockParser::Finish() {
    section_ = Section::None;
    return std::exchange(block_, ImportedExportBlock{});
}

}  // namespace Program
