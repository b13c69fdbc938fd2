#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"
#include "platform/text/white_space.h"

// Reading an export text back: its decoding, its lines and the kinds of line that the import
// recognises. The checksum test and the display share these so that both read a file alike.
namespace Program {

// The bytes as UTF-8 text; every ill-formed sequence becomes U+FFFD, so decoding never fails. A
// byte-order mark is kept as the first character.
Platform::SecureString DecodeExportText(std::span<const std::uint8_t> bytes);

// The code point that begins at byte `at` (< text.size()) and where the next one begins, as
// Platform::DecodeUtf8At reads them; ASCII and well-formed two-byte sequences are read here, in
// line, since the import looks at every character of every line it keeps.
inline Platform::DecodedCodePoint NextCodePoint(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, at + 1};
    }
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if ((next & 0xC0) == 0x80) {
            return {static_cast<char32_t>((lead & 0x1F) << 6 | (next & 0x3F)), at + 2};
        }
    }
    return Platform::DecodeUtf8At(text, at);
}

// One line of a text read as a stream, decoded as DecodeExportText decodes: a well-formed line
// (the usual one) is its own decoding and is given back as it is; any other is decoded into
// `decoded`, whose storage is kept from line to line, so that reading costs no allocation per
// line. The view is valid until `decoded` changes.
std::string_view DecodeExportLine(std::string_view line, Platform::SecureString& decoded);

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

// Which tokens of a mnemonic section's rows are taken for word numbers ("7." of the grid) and
// passed over. The checksum test is strict: the part before the '.' must read as a 32-bit signed
// decimal integer (an optional sign, white space around it), so a list word followed by '.' is
// read as a word, and fails as one that is not in the list. The display is lenient: every token
// that ends in '.' is a word number, whatever precedes it.
enum class WordNumbers { NumberBeforeDot, AnythingBeforeDot };

// True when the text reads as a 32-bit signed decimal integer: an optional '+' or '-' and white
// space (' ', '\t' to '\r') at both ends allowed; a value out of range does not read.
bool ReadsAsInt32(std::string_view text);

// True when the token of a mnemonic section is a word number under the rule.
inline bool IsWordNumberToken(std::string_view token, WordNumbers rule) {
    if (token.empty() || token.back() != '.') {
        return false;
    }
    return rule == WordNumbers::AnythingBeforeDot || ReadsAsInt32(token.substr(0, token.size() - 1));
}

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

// Which lines of an export text a reader still needs. A file read as a stream hands over only
// those, and passes over the others in the scan that finds where they end: a hostile file of a
// billion short lines then costs a scan, not a billion hand-overs. Empty lines are never needed.
class LineFilter {
public:
    static constexpr LineFilter EveryLine() { return LineFilter(Mode::EveryLine, {}); }
    static constexpr LineFilter NoLine() { return LineFilter(Mode::NoLine, {}); }
    // The lines that begin with the prefix, untrimmed.
    static constexpr LineFilter StartingWith(std::string_view prefix) { return LineFilter(Mode::Prefix, prefix); }
    // The lines that may be a date, note or heading line once trimmed.
    static constexpr LineFilter DatesNotesAndHeadings() { return LineFilter(Mode::DatesNotesAndHeadings, {}); }

    bool Wants(std::string_view line) const {
        if (line.empty()) {
            return false;
        }
        switch (mode_) {
            case Mode::EveryLine:
                return true;
            case Mode::NoLine:
                return false;
            case Mode::Prefix:
                return line.starts_with(prefix_);
            case Mode::DatesNotesAndHeadings:
                return MayBeDateNoteOrHeading(line);
        }
        return true;
    }

private:
    enum class Mode { EveryLine, NoLine, Prefix, DatesNotesAndHeadings };

    constexpr LineFilter(Mode mode, std::string_view prefix) : mode_(mode), prefix_(prefix) {}

    // A look at the first letters after the white space.
    static bool MayBeDateNoteOrHeading(std::string_view line) {
        std::size_t at = 0;
        for (;;) {
            while (at < line.size() && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) {
                ++at;
            }
            if (at == line.size() || static_cast<unsigned char>(line[at]) < 0x80) {
                break;
            }
            // Every date, note and heading line begins with ASCII once trimmed.
            const std::size_t length = Platform::LeadingWhiteSpaceLength(line.substr(at));
            if (length == 0) {
                return false;
            }
            at += length;
        }
        const std::string_view rest = line.substr(at);
        if (rest.empty()) {
            return false;
        }
        switch (rest.front()) {
            case 'D':
                return rest.starts_with("Date:");
            case 'N':
                return rest.starts_with("Note:");
            case 'M':
                return rest.starts_with("Mnemonic Seed");
            case 'P':
                return rest.starts_with("Passphrase");
            case 'B':
                return rest.starts_with("BIP3");
            default:
                return false;
        }
    }

    Mode mode_;
    std::string_view prefix_;
};

}  // namespace Program
