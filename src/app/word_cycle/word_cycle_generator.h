#pragma once

namespace Program {

// The word cycle generator. After the length menu a worker runs a number from 1 to 2048 at
// `cycleSpeed` numbers per second; Space captures the number shown and its word, once for each
// word but the last; the next Space stops the number and completes the last word from random
// tail bits, or typed ones when `wordCycleManualEntropyEnabled` is on. The mnemonic then stands in
// `mnemonicWords`, the numbers of all its words in `capturedNumbers`, and MnemonicSeedOptionsMenu
// opens below it. S changes the speed, R resets the number to 1, X starts the capture over, H
// hides the number, Escape leaves. Once the length is chosen `wordCount` holds it and
// `bip39Passphrase` is cleared. The layout follows the window's width, also when it changes during
// the run (the tail-bit entry included), and the captured words are kept through any resize; a
// window that becomes too small meanwhile shows the red "Window Too Small" message in the
// screen's place until it is large enough. A window narrower than the timer
// line with both tags and its free last column (63 columns), or lower than the screen of 24 words
// at its width, makes it refuse to start, with a red message. The worker is always stopped and
// joined before this returns.
void StartWordCycleGenerator();

}  // namespace Program
