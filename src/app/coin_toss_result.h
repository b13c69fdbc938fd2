#pragma once

#include <cstdint>
#include <span>

// The end of both coin toss generators: the mnemonic built from the captured bits and shown
// under the bits. The word cycle shares the wait for a wide enough window.
namespace Program {

// The window width that the result needs: the sixth word cell starts at column 80 and is 12
// columns wide, and the buffer's last column stays free so that no write wraps.
inline constexpr int kCoinTossColumnsNeeded = 93;

// When the window was narrowed below the result's width (columnsNeeded) since the start, asks in red on the
// status row to widen it and waits for a key until it is wide enough, so the captured bits are
// not lost to a write outside the buffer.
void WaitForResultWidth(std::int32_t statusRow, int columnsNeeded = kCoinTossColumnsNeeded);

// Builds the mnemonic of 128, 192 or 256 bits into `mnemonicWords`, sets `capturedCount` to
// `wordCount` and `capturedNumbers` to the words' 1-based numbers.
void StoreMnemonicFromBits(std::span<const std::int32_t> bits);

// Writes the cyan heading "Mnemonic Seed" on controlsRow and the words of `mnemonicWords` from
// two rows below it, six to a row in 16-column cells (the last word green), then puts the
// cursor at the start of the second row below the words, where the options menu begins.
void DrawMnemonicResult(std::int32_t controlsRow);

}  // namespace Program
