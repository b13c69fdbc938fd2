#pragma once

namespace Program {

// "Passphrase: " and then "ON" in green while bip39Passphrase is set, else "OFF" in red; a line.
void WritePassphraseStatus();

// The BIP-39 seed of the current mnemonic and passphrase as 128 lower-case hex digits, from the
// cursor, then waits for a key. The seed is wiped on every way out.
void ShowBip39Seed();

// The BIP-32 root key (Base58Check "xprv...") of the same seed, then waits for a key. When the
// derivation refuses the seed, its message is shown in red instead. The seed and the key text
// are wiped on every way out.
void ShowBip32RootKey();

}  // namespace Program
