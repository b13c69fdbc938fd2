#pragma once

namespace Program {

// The random coin toss generator. After the length menu a worker turns an on-screen coin between
// 0 and 1 at 1 to 16 flips per second (16 at every start); each Space captures the side shown as
// one entropy bit, first press first. With 128, 192 or 256 bits the mnemonic is built into
// `mnemonicWords`, shown under the bits, and MnemonicSeedOptionsMenu opens below it. S changes the
// speed, R shows 0 and drops the partial flip, X starts the capture over, H hides the coin,
// Escape leaves. Once the length is chosen `wordCount` holds it and `bip39Passphrase` is cleared.
// The layout follows the window's width, also when it changes during the run, and the captured
// bits are kept through any resize; a window that becomes too small meanwhile shows the red
// "Window Too Small" message in the screen's place until it is large enough. A window narrower
// than the speed mode question and its free
// last column (61 columns), or lower than the screen of 24 words at its width, makes it refuse to
// start, with a red message. The worker is always stopped and joined before this returns.
void StartRandomCoinTossGenerator();

}  // namespace Program
