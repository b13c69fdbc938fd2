#pragma once

namespace Program {

// Main menu item "3. Verify": asks for the length (12, 18 or 24), reads the mnemonic word by word
// with completion, then shows whether its checksum is valid; Enter starts another verification,
// Escape (on any screen of it) returns. Reads no shared state but the word list and changes none.
void VerifyMnemonicSeed();

// Reads keys without echo until Enter or Escape and returns that key's code.
int WaitForEnterOrEscape();

}  // namespace Program
