#pragma once

namespace Program {

// Saves the current mnemonic as a QR code image, encrypted or, when allowed, plain; the dialogue
// runs from the cursor and returns when it ends. Without allowUnencryptedExports the encrypted
// export starts at once; otherwise a menu offers both and a way back.
void ExportMnemonicQrCode();

// Asks for a new password (strength rules, confirmed) and a file name, then writes the QR code of
// "TVRQR02:" and the Base64 of the sentence's encrypted container to the name plus ".png",
// atomically and readable by the owner only. A blank name returns at once; a failure is shown in
// red. Every buffer that held the sentence, the container or the image is wiped.
void ExportEncryptedMnemonicQrCode();

// After the red warning and "OK" typed exactly, writes the QR code of the bare sentence to the
// typed name plus ".png" as the encrypted export does; anything else cancels.
void ExportUnencryptedMnemonicQrCode();

}  // namespace Program
