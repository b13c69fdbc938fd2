#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tests that a saved export's text must pass before it is shown.
namespace Program {

// True when the text is recognised as an export text: not blank, and it contains "Date:",
// "Note:" and at least one of the four section headings, anywhere (ordinal, case-sensitive).
bool LooksLikeExportedContent(std::string_view text);

// True when every mnemonic section of the export text holds 12, 18 or 24 words of the word list
// with a valid BIP-39 checksum. Word numbers ("1." .. "24.") are skipped, words may be in any
// letter case, and a text without a mnemonic section passes. A blank text is false.
bool ValidateExportedMnemonicChecksums(std::string_view text);

// The mnemonic section being read by ValidateExportedMnemonicChecksums.
struct MnemonicSectionState {
    std::vector<std::string> sectionWords;  // lower-cased
    bool inMnemonicSection = false;
};

// Closes the open mnemonic section, if any: true when none was open or when its words are a
// valid mnemonic. Leaves the section closed and its words emptied.
bool ValidateCurrentMnemonic(MnemonicSectionState& state);

}  // namespace Program
