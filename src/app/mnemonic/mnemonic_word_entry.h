#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Program {

// Reads one word of a mnemonic at the cursor, completing the typed letters inline in dark grey.
// Letters must keep the entry a prefix of a list word; Tab or Right arrow takes the suggestion,
// Space or Enter an exactly typed list word. For the last word (lastWord) the suggestions are
// only the words that complete enteredWords to a valid mnemonicLength-word checksum, computed once
// per call, while any list word typed in full is still accepted.
// Returns the word (a list word, lower case) and ends the line. Returns none after Escape, which
// sets escapePressed and ends the line, or after an invalid key, which replaces the entry by a red
// message on the same line and ends it.
std::optional<Platform::SecureString> ReadMnemonicWordWithCompletion(std::span<const Platform::SecureString> enteredWords,
                                                          std::int32_t mnemonicLength, bool lastWord,
                                                          bool& escapePressed);

// Blanks the entry from its column, writes "Invalid Mnemonic Seed Word." there in red and ends
// the line.
void InvalidMnemonicWordInput(std::int32_t entryRow, std::int32_t entryColumn);

// Redraws the entry: the typed text in the default colours, then the rest of a longer suggestion
// in dark grey. The cursor is left after the typed text (at most on the buffer's last column).
void DrawMnemonicCompletion(std::int32_t entryRow, std::int32_t entryColumn, std::string_view typedText,
                            std::optional<std::string_view> suggestion);

// Writes spaces from the entry column up to the buffer's last column, which stays untouched so
// the cursor never wraps. Raises OutOfRangeError for a position outside the buffer.
void ClearMnemonicEntryLine(std::int32_t entryRow, std::int32_t entryColumn);

}  // namespace Program
