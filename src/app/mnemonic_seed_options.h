#pragma once

namespace Program {

// The options under a generator's result (export, QR code, main menu), drawn from the cursor row
// down; returns when the user chooses to go back to the main menu.
void MnemonicSeedOptionsMenu();

}  // namespace Program
