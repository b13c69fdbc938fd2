#pragma once

namespace Program {

// The settings screen: switches wordCycleManualEntropyEnabled, allowUnencryptedExports (only
// through its warning) and advancedWalletOptionsEnabled (switching it off empties
// bip39Passphrase), opens the help boxes and the credits. Starts on the first row each time and
// returns on Escape.
void ShowSettings();

}  // namespace Program
