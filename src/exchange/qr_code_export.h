#pragma once

namespace Program {

// Saves the current mnemonic as a QR code image, encrypted or, when allowed, plain; the dialogue
// runs from the cursor and returns when it ends.
void ExportMnemonicQrCode();

}  // namespace Program
