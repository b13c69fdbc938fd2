#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Program {

// Draws the title block and the three mnemonic lengths, ending on the prompt
// "Select An Option [1-3] (ESC To Go Back): ", where the key is read.
void DrawMnemonicLengthMenu(std::string_view title);

// The length a key chooses in that menu: 1, 2, 3 (digit row or keypad) give 12, 18, 24 words.
std::optional<std::int32_t> MnemonicLengthForKey(int keyCode);

// The mnemonic length menu that each generator shows once it has started. Returns 12, 18 or 24,
// or nothing when the user goes back with Escape. Reads and writes none of the shared state.
std::optional<std::int32_t> PromptMnemonicLength();

}  // namespace Program
