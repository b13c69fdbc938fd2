#pragma once

#include <string>

namespace Program {

// Opens a saved export (any file that is not an image) and shows its content. An encrypted
// export asks for its password, with retries, and is shown only when its text is an export text
// whose every mnemonic has a valid checksum; a plaintext export is shown when its text is
// recognised, without a checksum test. Reports every failure itself (read errors included) and
// waits for a key before it returns. The file bytes and any decrypted plaintext are wiped on every
// way out. Changes no shared state.
void ImportSavedFile(const std::string& path);

}  // namespace Program
