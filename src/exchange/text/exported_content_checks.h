#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/secure_containers.h"

// The tests that a saved export's text must pass before it is shown.
namespace Program {

// True when the text is recognised as an export text: not blank, and it contains "Date:",
// "Note:" and at least one of the four section headings, anywhere (ordinal, case-sensitive).
bool LooksLikeExportedContent(std::string_view text);

// LooksLikeExportedContent for a text that arrives in pieces (a file read as a stream): the
// markers are found in the pieces as in their concatenation, also when one is split between two
// pieces. Markers are ASCII, so raw bytes and their UTF-8 decoding give the same answer.
class ExportedContentRecognizer {
public:
    ExportedContentRecognizer() = default;
    ExportedContentRecognizer(const ExportedContentRecognizer&) = delete;
    ExportedContentRecognizer& operator=(const ExportedContentRecognizer&) = delete;
    ~ExportedContentRecognizer();

    // Takes the next piece of the text.
    void Add(std::string_view piece);
    // What LooksLikeExportedContent gives for all pieces so far, joined.
    bool Recognized() const { return sawDate_ && sawNote_ && sawHeading_; }

private:
    void Search(std::string_view text);

    // The last bytes so far, fewer than the longest marker: the start of a marker cut by the
    // end of a piece. Wiped, since it may hold part of a word.
    std::array<std::uint8_t, 16> tail_{};
    std::size_t tailSize_ = 0;
    bool sawDate_ = false;
    bool sawNote_ = false;
    bool sawHeading_ = false;
};

// True when every mnemonic section of the export text holds 12, 18 or 24 words of the word list
// with a valid BIP-39 checksum. Word numbers (WordNumbers::NumberBeforeDot) are skipped, words may
// be in any letter case, and a text without a mnemonic section passes. A blank text is false.
bool ValidateExportedMnemonicChecksums(std::string_view text);

// The mnemonic section being read by ValidateExportedMnemonicChecksums.
struct MnemonicSectionState {
    Platform::SecureWords sectionWords;  // lower-cased
    bool inMnemonicSection = false;
};

// Closes the open mnemonic section, if any: true when none was open or when its words are a
// valid mnemonic. Leaves the section closed and its words emptied.
bool ValidateCurrentMnemonic(MnemonicSectionState& state);

}  // namespace Program
