#pragma once

namespace Program {

// Reads a BIP-39 passphrase and its confirmation, masked, from the cursor. Equal texts become
// bip39Passphrase (an empty one clears it); different ones leave it unchanged. Shows the outcome
// and the passphrase status, then waits for a key.
void AddBip39Passphrase();

}  // namespace Program
