#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory/secure_containers.h"

namespace Program {

// The state of one random coin toss run, shared by the key loop, the drawing routines and the
// worker. Each field the worker touches is one atomic value.
struct RandomCoinTossSession {
    RandomCoinTossSession() = default;
    RandomCoinTossSession(const RandomCoinTossSession&) = delete;
    RandomCoinTossSession& operator=(const RandomCoinTossSession&) = delete;

    // The captured bits, each 0 or 1, first press first: the mnemonic's entropy, kept as secrets
    // are; main thread only. Room for targetBits entries is reserved up front, so the list never
    // moves its entries while it grows.
    Platform::SecureNumbers bits;
    // Flips earned but not yet applied. Changed only while holding consoleLock (the worker's
    // step, R and X), so a reset cannot be lost to a step.
    std::atomic<double> flipAccumulator{0.0};
    std::atomic<std::int32_t> flipSpeed{16};  // flips per second, 1 to 16
    std::int32_t bitsTop = 2;                 // row of the "Captured Bits" line
    std::int32_t bitRows = 0;                 // lines of bit groups: (wordCount + 3) / 4 where four fit
    std::int32_t targetBits = 0;              // wordCount * 32 / 3: 128, 192 or 256
    std::int32_t controlsRow = 0;             // first row of the control block
    // The layout at the buffer width it was made for (see FitSessionToWidth); main thread only.
    std::int32_t layoutWidth = 0;
    std::int32_t groupsPerRow = 4;
    std::int32_t statusRow = 0;
    std::int32_t wordsPerRow = 6;
    std::vector<std::string> controlLines;
    std::atomic<std::int32_t> shuffleCountdownMs{0};
    // The side shown: true is 1. Changed under consoleLock together with the coin line.
    std::atomic<bool> coinIsOne{false};
    std::atomic<bool> shuffleMode{false};
    // While set the worker only restarts its clock: a pause earns no flips.
    std::atomic<bool> paused{false};
    std::atomic<bool> running{true};

    std::int32_t ControlRows() const { return static_cast<std::int32_t>(controlLines.size()); }
    // The speed dialogue's row, below the control lines.
    std::int32_t SpeedRow() const { return controlsRow + ControlRows(); }
};

}  // namespace Program
