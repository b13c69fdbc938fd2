#pragma once

#include "app/coin_toss/random_coin_toss_session.h"

// The drawing routines of the random coin toss screen. Each holds consoleLock for all of its
// writes, since the worker draws the coin line meanwhile.
#include "app/generators/captured_bits_display.h"

namespace Program {

// Rewrites row 0: "Coin: ", the side (or a yellow "*" while `timerHidden` is set), the flip speed,
// then the green shuffle and yellow hidden tags.
void DrawCoinLine(const RandomCoinTossSession& session);

// The yellow control lines (three where they fit) from `controlsRow`, each row cleared first.
void DrawControls(const RandomCoinTossSession& session);

// The captured bits display of this session (see DrawCapturedBits); WithFinalWord once
// `mnemonicWords` holds the finished mnemonic.
void DrawBits(BitsShown shown, const RandomCoinTossSession& session);

}  // namespace Program
