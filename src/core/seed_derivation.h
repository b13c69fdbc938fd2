#pragma once

#include <string>

#include "platform/memory/secure_containers.h"

namespace Program {

// The entries of `mnemonicWords` that are neither empty nor white space only, in order, joined by
// single spaces; empty when there is none.
Platform::SecureString GetMnemonicSentence();

// The 64-byte BIP-39 seed of the current sentence and `bip39Passphrase`: PBKDF2-HMAC-SHA512 over
// the NFKD UTF-8 of the sentence, salted with the NFKD UTF-8 of "mnemonic" + passphrase, 2048
// iterations. The caller owns the seed; it is wiped when released. Raises CryptographicError
// only when the crypto library fails.
Platform::SecureBytes DeriveBip39Seed();

}  // namespace Program
