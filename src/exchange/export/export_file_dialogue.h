#pragma once

#include <string>

namespace Program {

// The dialogue that saves the current mnemonic to a file, from the cursor down: the content
// (a check list while advancedWalletOptionsEnabled is on, else the mnemonic alone), encrypted or,
// while allowUnencryptedExports is on and confirmed with "OK", plaintext; a new password; the file
// name (trimmed; blank ends the dialogue) and a note; overwrite, new name, append (plaintext only)
// or cancel when the file exists. A write that fails is reported in red with its reason and the
// dialogue returns, so the mnemonic can be saved again.
void ExportMnemonicPrompt();

// Whether an export file holds the encrypted container or the plain text.
enum class ExportEncryption { Encrypted, Plaintext };

// The green line "Mnemonic Seed [Is Encrypted And ]Saved To <path>", then waits for a key.
void ShowExportSuccess(const std::string& path, ExportEncryption encryption);

}  // namespace Program
