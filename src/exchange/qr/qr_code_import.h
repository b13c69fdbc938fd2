#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "exchange/files/import_file.h"
#include "exchange/qr/qr_image_decoding.h"

namespace Program {

// Decodes a QR code image (a file whose head is an image signature, as the import menu opened it)
// and shows the mnemonic it holds, asking for the password of an encrypted payload; reports its
// own failures in red (a file that cannot be read or decoded, memory running out while it is
// decoded, a search that ran out of time or whose decoder failed) and waits for a key before it
// returns. Escape during the search returns at once, with nothing shown. Nothing of the
// program's state changes.
void ImportQrCode(ImportFile& file, std::chrono::milliseconds searchBudget = kQrSearchBudget);

// Opens the part of an encrypted QR payload after its prefix: strict Base64 of a container,
// opened with a password typed until it works or Escape is pressed, and shown when it holds a
// valid mnemonic. The container and the plaintext are wiped on every way out.
void ImportEncryptedQrPayload(std::string_view base64);

// Clears the screen and shows the words under a cyan "Mnemonic Seed" heading as the word grid,
// the last word green, then waits for a key.
void DisplayImportedQrMnemonic(std::span<const Platform::SecureString> words);

}  // namespace Program
