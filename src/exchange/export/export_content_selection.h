#pragma once

#include "exchange/text/export_content.h"

namespace Program {

// The check list from the cursor row down: "Mnemonic Seed", "Passphrase" (only while
// bip39Passphrase is not empty), "BIP39 Seed", "BIP32 Root Key", none marked at the start.
// Up/Down move the highlight (wrapping), Space marks, Enter accepts when at least one item is
// marked, Escape cancels. Returns true with the content set from the marks, or false with all
// four flags clear. Uses the rows from the cursor row to the hint's row + 1, scrolling the buffer
// first when they do not all exist.
bool PromptExportContentSelection(ExportContent& content);

}  // namespace Program
