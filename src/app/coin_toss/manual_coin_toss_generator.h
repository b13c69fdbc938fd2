#pragma once

#include <cstdint>

#include "app/coin_toss/coin_toss_layout.h"
#include "app/generators/captured_bits_display.h"
#include "platform/memory/secure_containers.h"

namespace Program {

// The state of one manual coin toss run, shared by the generator and its drawing routines.
struct ManualCoinTossSession {
    ManualCoinTossSession() = default;
    ManualCoinTossSession(const ManualCoinTossSession&) = delete;
    ManualCoinTossSession& operator=(const ManualCoinTossSession&) = delete;

    // The bits captured so far, each 0 or 1, first toss first: the mnemonic's entropy, kept as
    // secrets are. Room for the target's entries is reserved up front, so the list never moves
    // its entries while it grows.
    Platform::SecureNumbers bits;
    int bitsTop = 3;          // row of the "Captured Bits" line
    bool headsIsZero = true;  // true: Heads = 0, Tails = 1; false: Tails = 0, Heads = 1
    // The target bit count and the rows at the buffer width it was made for.
    CoinTossLayout layout;
};

// The manual coin toss generator: asks which coin side stands for 0 and the mnemonic length,
// captures one bit per typed toss (H, T; Backspace undoes, X restarts, Escape leaves), then
// stores the mnemonic in mnemonicWords, shows it and opens MnemonicSeedOptionsMenu below it.
// Once the length is chosen, wordCount holds it and bip39Passphrase is cleared, also when the
// user leaves before the end. The layout follows the window's width, also when it changes during
// the run, at once, and a window that becomes too small meanwhile shows the red "Window Too Small"
// message in the screen's place until it is large enough; a window narrower than the widest line
// that cannot break (35 columns) or lower than the
// capture screen of 24 words at its width makes it refuse to start, with a red message.
void StartManualCoinTossGenerator();

// Row 0: "Manual Coin: " and the side mapping in cyan.
void DrawMapping(const ManualCoinTossSession& session);

// The yellow lines of key hints (four where they fit) from controlsRow on, under consoleLock.
void DrawControls(const ManualCoinTossSession& session);

// The captured bits display of this session (see DrawCapturedBits); WithFinalWord once mnemonicWords
// holds the finished mnemonic.
void DrawBits(BitsShown shown, const ManualCoinTossSession& session);

}  // namespace Program
