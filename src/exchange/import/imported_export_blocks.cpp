#include "exchange/import/imported_export_blocks.h"

#include <array>
#include <optional>
#include <utility>

#include "core/word_lookup.h"
#include "platform/text/unicode.h"
#include "platform/text/white_space.h"

namespace Program {

namespace {

// Sets a date or note line. A hostile file may give a billion of them: the same line changes
// nothing, and another one is written over the old.
void Replace(Platform::SecureString& field, std::string_view line) {
    if (std::string_view(field) != line) {
        field.Overwrite(line);
    }
}

// Wipes what the vector holds, not all of its storage (as clear() would), and keeps that storage
// for the next block: a block of thousands of words must not make every later block cost as much.
void Empty(Platform::SecureVector<std::uint16_t>& values) { values.resize(0); }

// The token lower-cased into `lowered` when that makes it a run of a to z no longer than the
// longest word; its length then, else nothing. Lowered letter by letter: a token is no word as
// soon as a letter lowers to anything else, or it grows too long, so a token costs no allocation
// and at most its first letters.
std::optional<std::size_t> LowerAsWord(std::string_view token, std::array<char, kLongestBip39Word>& lowered) {
    std::size_t length = 0;
    for (std::size_t at = 0; at < token.size();) {
        char32_t lower = static_cast<unsigned char>(token[at]);
        if (lower < 0x80) {
            lower = lower >= U'A' && lower <= U'Z' ? lower + (U'a' - U'A') : lower;
            ++at;
        } else {
            const Platform::DecodedCodePoint next = Platform::DecodeUtf8At(token, at);
            lower = Platform::ToLowerInvariant(next.value);
            at = next.next;
        }
        if (lower < U'a' || lower > U'z' || length == lowered.size()) {
            return std::nullopt;
        }
        lowered[length++] = static_cast<char>(lower);
    }
    return length;
}

}  // namespace

void ImportedField::Set(std::string_view value) {
    text_.Overwrite(value);
    present_ = true;
}

void ImportedField::Reset() {
    if (!text_.empty()) {
        text_.Overwrite({});
    }
    present_ = false;
}

void swap(ImportedField& a, ImportedField& b) noexcept {
    using std::swap;
    swap(a.text_, b.text_);
    swap(a.present_, b.present_);
}

void swap(ImportedExportBlock& a, ImportedExportBlock& b) noexcept {
    using std::swap;
    swap(a.dateLine, b.dateLine);
    swap(a.noteLine, b.noteLine);
    swap(a.wordIndexes, b.wordIndexes);
    swap(a.wordCount, b.wordCount);
    swap(a.passphrase, b.passphrase);
    swap(a.seed, b.seed);
    swap(a.rootKey, b.rootKey);
}

bool StartsImportedBlock(std::string_view rawLine) {
    return rawLine.substr(0, kImportedBlockStart.size()) == kImportedBlockStart;
}

void ImportedBlockParser::ReadMnemonicTokens(std::string_view trimmed) {
    SpaceTokens tokens(trimmed);
    while (TakesValueLines()) {
        const std::optional<std::string_view> token = tokens.Next();
        if (!token) {
            break;
        }
        std::array<char, kLongestBip39Word> lowered{};
        const std::optional<std::size_t> length =
            IsWordNumberToken(*token, WordNumbers::AnythingBeforeDot) ? std::nullopt : LowerAsWord(*token, lowered);
        const std::optional<std::int32_t> index =
            length ? words_.Find(std::string_view(lowered.data(), *length)) : std::nullopt;
        if (!index) {
            ++otherTokens_;
            continue;
        }
        if (block_.wordIndexes.size() < maxWordIndexes_) {
            block_.wordIndexes.push_back(static_cast<std::uint16_t>(*index));
        }
        ++block_.wordCount;
    }
}

bool ImportedBlockParser::TakesValueLines() const {
    switch (section_) {
        case Section::Mnemonic:
            // Past twice as many other tokens as a grid could hold words (a word number before
            // each word, and as many more), the words that might still come are not looked for:
            // a file of junk tokens is read no further than one of words.
            return block_.wordCount <= maxWordIndexes_ && otherTokens_ <= 2 * maxWordIndexes_ + 1;
        case Section::Passphrase:
            return !block_.passphrase;
        case Section::Bip39:
            return !block_.seed;
        case Section::Bip32:
            return !block_.rootKey;
        case Section::None:
            break;
    }
    return false;
}

LineFilter ImportedBlockParser::WantedLines() const {
    return TakesValueLines() ? LineFilter::EveryLine() : LineFilter::DatesNotesAndHeadings();
}

void ImportedBlockParser::StartBlock() {
    // What the block holds is wiped only where it is set: the storage of a block taken away is
    // exchanged for that of one dropped from the screen, which may hold anything. The date line
    // is the line itself, which ReadLine sets next.
    if (!block_.noteLine.empty()) {
        block_.noteLine.Overwrite({});
    }
    Empty(block_.wordIndexes);
    block_.wordCount = 0;
    block_.passphrase.Reset();
    block_.seed.Reset();
    block_.rootKey.Reset();
    sawBlockStart_ = true;
    section_ = Section::None;
    otherTokens_ = 0;
}

void ImportedBlockParser::AddLine(std::string_view line) {
    if (StartsImportedBlock(line)) {
        // A file may hold nothing but one date line, a billion times: a block of only that line
        // starts one just like it.
        if (sawBlockStart_ && IsDateLineOnly() && std::string_view(block_.dateLine) == line) {
            section_ = Section::None;
            otherTokens_ = 0;
            return;
        }
        StartBlock();
    }
    ReadLine(line);
}

bool ImportedBlockParser::IsDateLineOnly() const {
    return block_.noteLine.empty() && block_.wordCount == 0 && !block_.passphrase && !block_.seed && !block_.rootKey;
}

void ImportedBlockParser::ReadLine(std::string_view line) {
    const std::string_view trimmed = Platform::TrimWhiteSpace(line);
    switch (ClassifyExportLine(trimmed)) {
        case ExportLineKind::DateLine:
            Replace(block_.dateLine, line);
            section_ = Section::None;
            break;
        case ExportLineKind::NoteLine:
            Replace(block_.noteLine, line);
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
                block_.passphrase.Set(line);
            } else if (section_ == Section::Bip39 && !block_.seed) {
                block_.seed.Set(trimmed);
            } else if (section_ == Section::Bip32 && !block_.rootKey) {
                block_.rootKey.Set(trimmed);
            }
            break;
    }
}

ImportedExportBlock ImportedBlockParser::Finish() {
    section_ = Section::None;
    otherTokens_ = 0;
    return std::exchange(block_, ImportedExportBlock{});
}

}  // namespace Program
