#pragma once

namespace Program {

// The options under a generator's result, drawn from the cursor row (the start row) down:
// export to a file, export as a QR code and, while advancedWalletOptionsEnabled is on, the seed,
// the root key and the passphrase. After each item the rows from the start row to the window's
// last row are blanked and the menu is drawn again; returns when "Main Menu" is chosen, leaving
// the menu on screen.
void MnemonicSeedOptionsMenu();

// Writes the item list for the current advancedWalletOptionsEnabled at the cursor.
void DrawMnemonicSeedOptionsMenu();

// Blanks the rows from startRow to the last row the window shows, holding consoleLock; a row the
// buffer does not hold ends the clearing silently. Leaves the cursor at column 0 of startRow.
void ClearOptionArea(int startRow);

}  // namespace Program
