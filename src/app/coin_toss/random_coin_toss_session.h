#pragma once

#include <atomic>
#include <cstdint>

#include "app/coin_toss/coin_toss_layout.h"
#include "app/generators/generator_services.h"
#include "core/program_state.h"
#include "platform/memory/secure_containers.h"

namespace Program {

// The state of one random coin toss run, shared by the key loop, the drawing routines and the
// worker. Each field the worker touches is one atomic value or is guarded by consoleLock.
struct RandomCoinTossSession {
    RandomCoinTossSession() = default;
    RandomCoinTossSession(const RandomCoinTossSession&) = delete;
    RandomCoinTossSession& operator=(const RandomCoinTossSession&) = delete;

    // The captured bits, each 0 or 1, first press first: the mnemonic's entropy, kept as secrets
    // are; main thread only. Room for the target's entries is reserved up front, so the list
    // never moves its entries while it grows.
    Platform::SecureNumbers bits;
    // Flips earned but not yet applied. Changed only while holding consoleLock (the worker's
    // step, R and X), so a reset cannot be lost to a step.
    std::atomic<double> flipAccumulator{0.0};
    // When flips were last earned: started when the worker is created, restarted by every step
    // and by the end of a pause; guarded by consoleLock.
    MonotonicClock::time_point clockStarted{};
    std::atomic<std::int32_t> flipSpeed{16};  // flips per second, 1 to 16
    std::int32_t bitsTop = 2;                 // row of the "Captured Bits" line
    // The target bit count and the rows at the buffer width it was made for; main thread only.
    CoinTossLayout layout;
    std::atomic<std::int32_t> shuffleCountdownMs{0};
    // The side shown: true is 1. Changed under consoleLock together with the coin line.
    std::atomic<bool> coinIsOne{false};
    std::atomic<bool> shuffleMode{false};
    // While set the worker only restarts its clock: a pause earns no flips.
    std::atomic<bool> paused{false};
    // While set (the window too small for the screen) the worker flips the coin but does not
    // draw it.
    std::atomic<bool> offScreen{false};
    // The worker loops while this is set: the one stop flag of both generators' workers.
    std::atomic<bool>& running = cycleRunning;

    // The speed dialogue's row, below the control lines.
    std::int32_t SpeedRow() const { return layout.controlsRow + layout.ControlRows(); }
};

}  // namespace Program
