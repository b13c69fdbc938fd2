#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/crypto/secure_containers.h"

// Reading an export text back: its decoding, its lines and the kinds of line that the import
// recognises. The checksum test and the display share these so that both read a file alike.
namespace Program {

// The bytes as UTF-8 text; every ill-formed sequence becomes U+FFFD, so decoding never fails. A
// byte-order mark is kept as the first character.
Platform::SecureString DecodeExportText(std::span<const std::uint8_t> bytes);

// The lines of a text, one after the other, split at every "\r\n" and every "\n" (a lone "\r"
// does not split). Empty lines are kept, and a text ending in a line break ends with an empty
// line. Lines are read one at a time so that no list of them is ever held. The views point into
// the text, which must outlive the reader.
class ExportTextLines {
public:
    explicit ExportTextLines(std::string_view text) : rest_(text) {}
    // The next line; none after the last.
    std::optional<std::string_view> Next();

private:
    std::string_view rest_;
    bool done_ = false;
};

// The pieces of a text between space characters (U+0020 only), empty pieces skipped, one at a
// time, so that a line of millions of tokens needs no list of them. The views point into the
// text, which must outlive the walk.
class SpaceTokens {
public:
    explicit SpaceTokens(std::string_view text) : rest_(text) {}
    // The next token; none after the last.
    std::optional<std::string_view> Next();

private:
    std::string_view rest_;
};

// What a trimmed line of an export text is to the import.
enum class ExportLineKind {
    DateLine,           // begins with "Date:"
    NoteLine,           // begins with "Note:"
    MnemonicHeading,    // equals "Mnemonic Seed"
    PassphraseHeading,  // equals "Passphrase"
    Bip39SeedHeading,   // equals "BIP39 Seed"
    Bip32RootKeyHeading,  // equals "BIP32 Root Key"
    NewExportMarker,    // begins with "---- New Export"
    SeparatorRow,       // not empty, '=' characters only
    Empty,
    Other,              // a value line, or anything the import does not know
};

// The kind of a trimmed line; comparisons are ordinal and case-sensitive.
ExportLineKind ClassifyExportLine(std::string_view trimmed);

}  // namespace Program
