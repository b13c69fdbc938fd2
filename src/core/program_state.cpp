#include "core/program_state.h"

#include "core/bip39_words.h"

namespace Program {

void Initialize() {
    bip39Words = GetBip39Words();
    wordCount = 24;
    mnemonicWords.assign(static_cast<std::size_t>(wordCount), std::string());
    capturedNumbers.clear();
    capturedNumbers.reserve(static_cast<std::size_t>(wordCount));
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
    bip39Passphrase.clear();
}

}  // namespace Program
