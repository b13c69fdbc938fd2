#pragma once

#include <cstdint>
#include <span>

namespace Program {

// What the captured bits display shows: the bits captured so far, or with the finished mnemonic's
// last word completed.
enum class BitsShown { Captured, WithFinalWord };

// The captured bits display of the coin toss generators; each generator's DrawBits passes the
// fields of its own state record. Clears rows bitsTop to bitsTop + bitRows, writes the count line
// "Captured Bits: <count>/<targetBits>" on row bitsTop and the bits (each 0 or 1, first captured
// first) in 11-bit groups, groupsPerRow (1 to 4) to a line in 28-column cells from row
// bitsTop + 1, as the window's width allows; a complete
// group is followed by its word number and word from bip39Words. With WithFinalWord (once
// mnemonicWords holds the finished mnemonic of wordCount words), the last word's incomplete group
// is completed in green with its checksum bits and word. A group whose column is not left of the
// buffer's last column (a window narrowed since the layout was made) is not drawn. Holds
// consoleLock while it draws.
void DrawCapturedBits(BitsShown shown, std::span<const std::int32_t> bits, int bitsTop, int bitRows, int targetBits,
                      int groupsPerRow = 4);

}  // namespace Program
