/*
 * Shuffle mode's timing: a random countdown that each worker step runs down by the elapsed time.
 * When it runs out, a new random speed and a new countdown are drawn.
 */
#include "app/generators/speed_shuffle.h"

#include <cstdint>
#include <limits>

#include "app/generators/generator_services.h"

namespace Program {

std::int32_t DrawShuffleCountdownMs() { return CurrentGeneratorServices().randomInt(50, 2000); }

std::int32_t TruncateToInt32(double value) {
    constexpr double kBeyond = 2147483648.0;  // 2^31
    // The negated test also sends NaN to the maximum.
    if (!(value < kBeyond)) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

void AdvanceShuffleCountdown(std::atomic<std::int32_t>& countdownMs, std::atomic<std::int32_t>& speed,
                             double elapsedMs, std::int32_t maxSpeed) {
    // In 64 bits: a long stall minus a positive countdown stays in range.
    const std::int64_t left = std::int64_t{countdownMs} - TruncateToInt32(elapsedMs);
    // A countdown of 300 with 120 ms elapsed leaves 180. With 350 ms elapsed it leaves -50, so a
    // new speed and countdown are drawn.
    if (left > 0) {
        countdownMs = static_cast<std::int32_t>(left);
        return;
    }
    speed = CurrentGeneratorServices().randomInt(1, maxSpeed + 1);
    countdownMs = DrawShuffleCountdownMs();
}

}  // namespace Program
