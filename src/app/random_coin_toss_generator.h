#pragma once

namespace Program {

// The random coin toss generator. After the length menu a worker turns an on-screen coin between
// 0 and 1 at 1 to 16 flips per second (16 at every start); each Space captures the side shown as
// one entropy bit, first press first. With 128, 192 or 256 bits the mnemonic is built into
// `mnemonicWords`, shown under the bits, and MnemonicSeedOptionsMenu opens below it. S changes the
// speed, R shows 0 and drops the partial flip, X starts the capture over, H hides the coin,
// Escape leaves. Once the length is chosen `wordCount` holds it and `bip39Passphrase` is cleared.
// Refuses to start, with a red message, in a window smaller than its layout (93 columns, 21
// rows). The worker is always stopped and joined before this returns.
void StartRandomCoinTossGenerator();

}  // namespace Program
