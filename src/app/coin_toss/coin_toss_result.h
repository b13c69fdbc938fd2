#pragma once

#include <cstdint>
#include <span>

// The end of both coin toss generators: the mnemonic built from the captured bits and shown
// under the bits.
namespace Program {

// Builds the mnemonic of 128, 192 or 256 bits into `mnemonicWords`, sets `capturedCount` to
// `wordCount` and `capturedNumbers` to the words' 1-based numbers.
void StoreMnemonicFromBits(std::span<const std::int32_t> bits);

// Writes the cyan heading "Mnemonic Seed" on controlsRow and the words of `mnemonicWords` from
// two rows below it, wordsPerRow (1 to 6, as the window's width allows) to a row in 16-column
// cells (the last word green), then puts the cursor at the start of the second row below the
// words, where the options menu begins.
void DrawMnemonicResult(std::int32_t controlsRow, int wordsPerRow);

}  // namespace Program
