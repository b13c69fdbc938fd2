/*
 * Tests an export text in two ways: whether it holds the date, note and heading markers, and
 * whether each mnemonic section carries a valid checksum. LooksLikeExportedContent passes the
 * whole text to ExportedContentRecognizer as a single piece. The recognizer's Add searches each
 * piece and also a seam: the kept tail of earlier pieces plus the piece's first bytes.
 * ValidateExportedMnemonicChecksums walks the lines with ExportTextLines and classifies each
 * trimmed line. It gathers an open section's words in MnemonicSectionState and hands them to
 * ValidateCurrentMnemonic when another known line closes the section or the text ends.
 */
#include "exchange/text/exported_content_checks.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>

#include "core/mnemonic_validation.h"
#include "core/word_lookup.h"
#include "exchange/text/export_text_lines.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/find_text.h"
#include "platform/text/unicode.h"
#include "platform/text/white_space.h"

namespace Program {

namespace {

// Any one of these meets the heading part of the test; the longest, "BIP32 Root Key", has 14
// bytes, so the 15 bytes kept in the tail hold any part of a marker that a piece boundary cuts
// off.
constexpr std::string_view kHeadings[] = {"Mnemonic Seed", "Passphrase", "BIP39 Seed", "BIP32 Root Key"};

// The largest standard word count; a section that grows past it cannot pass when it closes, so the
// scan stops as soon as it does.
constexpr std::size_t kLongestMnemonic = 24;

}  // namespace

bool LooksLikeExportedContent(std::string_view text) {
    // One search for both: a whole text is a stream of one piece. A text that holds the markers is
    // never blank.
    ExportedContentRecognizer recognizer;
    recognizer.Add(text);
    return recognizer.Recognized();
}

ExportedContentRecognizer::~ExportedContentRecognizer() { Platform::SecureWipe(tail_); }

void ExportedContentRecognizer::Search(std::string_view text) {
    const auto contains = [&](std::string_view part) {
        return Platform::FindText(text, part) != std::string_view::npos;
    };
    // Each flag stays set once seen, so a marker found in an earlier piece or seam counts for the
    // whole text.
    sawDate_ = sawDate_ || contains("Date:");
    sawNote_ = sawNote_ || contains("Note:");
    sawHeading_ = sawHeading_ || std::any_of(std::begin(kHeadings), std::end(kHeadings), contains);
}

void ExportedContentRecognizer::Add(std::string_view piece) {
    // Once all three markers are seen, no later piece can change the answer, so later pieces are
    // neither searched nor kept.
    if (Recognized() || piece.empty()) {
        return;
    }
    // A marker that starts in the tail and ends in this piece lies within the tail and the
    // piece's first bytes.
    std::array<std::uint8_t, 2 * std::tuple_size_v<decltype(tail_)>> seam{};
    // The seam is at most 15 tail bytes followed by at most 15 leading piece bytes, 30 of its 32,
    // enough for a 14-byte marker cut at any point.
    const std::size_t lead = std::min(piece.size(), tail_.size() - 1);
    std::copy_n(tail_.begin(), tailSize_, seam.begin());
    std::copy_n(piece.begin(), lead, seam.begin() + tailSize_);
    Search(std::string_view(reinterpret_cast<const char*>(seam.data()), tailSize_ + lead));
    Platform::SecureWipe(seam);
    Search(piece);

    // Keep the last bytes of the tail and the piece together.
    const std::size_t keep = tail_.size() - 1;
    // With keep at 15, a piece of 40 bytes leaves its last 15 as the tail; a 4-byte piece after a
    // full tail keeps the tail's last 11 bytes and then those 4, so pieces such as "Da", "te", ":"
    // still build "Date:" across calls.
    if (piece.size() >= keep) {
        std::copy_n(piece.end() - keep, keep, tail_.begin());
        tailSize_ = keep;
    } else {
        const std::size_t fromTail = std::min(tailSize_, keep - piece.size());
        // The kept old bytes move to the front first, and the piece is appended after them.
        std::copy(tail_.begin() + (tailSize_ - fromTail), tail_.begin() + tailSize_, tail_.begin());
        std::copy(piece.begin(), piece.end(), tail_.begin() + fromTail);
        tailSize_ = fromTail + piece.size();
    }
}

bool ValidateCurrentMnemonic(MnemonicSectionState& state) {
    if (!state.inMnemonicSection) {
        return true;
    }
    // Closed before the test, so the section ends whatever the result; the count test comes first,
    // so the checksum only ever sees 12, 18 or 24 words.
    state.inMnemonicSection = false;
    // The checksum test also refuses any entry that is not a list word.
    const bool valid = IsStandardMnemonicWordCount(static_cast<std::int32_t>(state.sectionWords.size())) &&
                       ValidateMnemonicChecksum(state.sectionWords);
    state.sectionWords.clear();
    return valid;
}

bool ValidateExportedMnemonicChecksums(std::string_view text) {
    // Checked first, since a blank text holds no section and would otherwise pass.
    if (Platform::IsBlank(text)) {
        return false;
    }
    MnemonicSectionState state;
    ExportTextLines lines(text);
    while (const std::optional<std::string_view> line = lines.Next()) {
        const std::string_view trimmed = Platform::TrimWhiteSpace(*line);
        switch (ClassifyExportLine(trimmed)) {
            case ExportLineKind::MnemonicHeading:
                if (!ValidateCurrentMnemonic(state)) {
                    return false;
                }
                state.inMnemonicSection = true;
                state.sectionWords.clear();
                break;
            // Any other recognised line ends the open section: a mnemonic's words run from its
            // heading up to the next heading, date, note, marker or separator row.
            case ExportLineKind::PassphraseHeading:
            case ExportLineKind::Bip39SeedHeading:
            case ExportLineKind::Bip32RootKeyHeading:
            case ExportLineKind::DateLine:
            case ExportLineKind::NoteLine:
            case ExportLineKind::NewExportMarker:
            case ExportLineKind::SeparatorRow:
                if (!ValidateCurrentMnemonic(state)) {
                    return false;
                }
                break;
            // Blank lines leave the section open, so a mnemonic's rows may be set apart by empty
            // lines.
            case ExportLineKind::Empty:
                break;
            case ExportLineKind::Other:
                // Value lines outside a mnemonic section, such as a passphrase or a seed, are not
                // read.
                if (!state.inMnemonicSection) {
                    break;
                }
                SpaceTokens tokens(trimmed);
                while (const std::optional<std::string_view> token = tokens.Next()) {
                    // Under the strict rule "7." is skipped, while "abandon." is kept as a word
                    // and then refused by the lookup below.
                    if (IsWordNumberToken(*token, WordNumbers::NumberBeforeDot)) {
                        continue;
                    }
                    Platform::SecureString word = Platform::ToLowerInvariant(*token);
                    // A single word outside the list fails the whole text at once, without waiting
                    // for the section to close.
                    if (!FindWordIndex(word)) {
                        return false;
                    }
                    state.sectionWords.push_back(std::move(word));
                    // A section with more words than any mnemonic fails when it closes, whatever
                    // follows; stopping here keeps a huge section from filling memory.
                    if (state.sectionWords.size() > kLongestMnemonic) {
                        return false;
                    }
                }
                break;
        }
    }
    // The text may end inside a mnemonic section; that last section is judged here.
    return ValidateCurrentMnemonic(state);
}

}  // namespace Program
