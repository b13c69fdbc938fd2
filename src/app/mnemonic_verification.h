#pragma once

namespace Program {

// Reads a mnemonic word by word with completion and tests its checksum.
void VerifyMnemonicSeed();

}  // namespace Program
