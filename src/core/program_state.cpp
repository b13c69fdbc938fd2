#include "core/program_state.h"

#include "core/bip39_words.h"

namespace Program {

void Initialize() {
    bip39Words = GetBip39Words();
    wordCount = 24;
    WipeCurrentMnemonic();
    capturedCount = 0;
    cycleRunning = true;
    cycleSpeed = 2048;
    currentNumber = 1;
    // consoleLock is a process-wide lock constructed once with the program; it cannot be
    // replaced while a thread might hold it.
    timerHidden = false;
    wordCycleManualEntropyEnabled = false;
    allowUnencryptedExports = false;
    advancedWalletOptionsEnabled = false;
}

void WipeCurrentMnemonic() {
    mnemonicWords.assign(static_cast<std::size_t>(wordCount), Platform::SecureString());
    capturedNumbers.clear();
    capturedNumbers.reserve(static_cast<std::size_t>(wordCount));
    bip39Passphrase.clear();
}

}  // namespace Program
