#pragma once

#include <cstdint>

#include "exchange/files/import_file.h"

namespace Program {

// Encrypted exports larger than this are refused unread: one holds an export text of a few KB.
inline constexpr std::uint64_t kMaxEncryptedImportSize = std::uint64_t{64} << 20;

// Opens a saved export (any file whose head is not an image's) from the file as the import menu
// opened it, and shows its content. An encrypted export (the container magic in its head; at
// most kMaxEncryptedImportSize bytes) asks for its password, with retries, and is shown only when
// its text is an export text whose every mnemonic has a valid checksum; a plaintext export is
// read as a stream of lines and shown when its text is recognised, without a checksum test;
// Escape while it is read ends the import at once, with nothing shown.
// Reports every failure itself (read errors included) and waits for a key before it returns. The
// file bytes and any decrypted plaintext are wiped on every way out. Changes no shared state.
void ImportSavedFile(ImportFile& file);

}  // namespace Program
