#pragma once

#include <atomic>
#include <cstdint>

namespace Program {

// A new shuffle-mode countdown: a random 50..1999 milliseconds.
std::int32_t DrawShuffleCountdownMs();

// The shuffle-mode part of a worker step: takes `elapsedMs` (truncated toward zero, the largest
// int when it does not fit) off the countdown; once that is 0 or less, `speed` becomes a random
// 1..maxSpeed and the countdown starts again. Random numbers come from CurrentGeneratorServices.
void AdvanceShuffleCountdown(std::atomic<std::int32_t>& countdownMs, std::atomic<std::int32_t>& speed,
                             double elapsedMs, std::int32_t maxSpeed);

// A non-negative time in milliseconds truncated toward zero; the largest 32-bit value when it
// does not fit.
std::int32_t TruncateToInt32(double value);

}  // namespace Program
