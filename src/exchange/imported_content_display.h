#pragma once

#include <string_view>

namespace Program {

// Clears the screen and shows what the export text holds, block by block from row 0: date and
// note lines, the mnemonic as a word grid, passphrase, BIP-39 seed and BIP-32 root key, with a
// row of dashes between blocks; then "Press any key to return to menu..." and one key.
// Blocks that would reach past the screen buffer's last rows are not drawn, so the closing line
// is always shown; on a buffer too narrow for six whole grid cells a row (92 columns) the grid
// holds as many as fit, a value longer than two rows moves the rows below it down, and the row
// of dashes between blocks is cut to the buffer. Changes no shared state.
void DisplayImportedContent(std::string_view text);

}  // namespace Program
