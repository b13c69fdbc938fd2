#pragma once

#include <atomic>
#include <cstdint>

#include "app/generators/generator_services.h"

namespace Program {

// The state of one word cycle run, shared by the key loop, DrawControlsPrompt and the worker.
// Each field the worker touches is one atomic value or is guarded by consoleLock.
struct WordCycleSession {
    // The running number with its fraction; `currentNumber` is its whole part. Both change only
    // through MoveNumberTo, under consoleLock, so a reset cannot be lost to a step.
    std::atomic<double> position{1.0};
    // When `position` was last advanced: started when the worker is created, restarted by each
    // step that advances; guarded by consoleLock.
    MonotonicClock::time_point clockStarted{};
    // First row of the control lines, G + 10 where the full layout fits; main thread only.
    std::int32_t controlsRow = 0;
    // The rest of the layout at the buffer width it was made for; main thread only.
    std::int32_t layoutWidth = 0;
    std::int32_t cellsPerRow = 6;   // word cells a row
    std::int32_t statusRow = 0;     // below the word grid; the tail-bit entry follows it
    std::int32_t dialogueRow = 0;   // below the control lines
    std::atomic<std::int32_t> shuffleCountdownMs{0};
    // While set the worker neither advances the number nor draws.
    std::atomic<bool> paused{false};
    // While set (the window too small for the screen) the worker advances the number but does
    // not draw it.
    std::atomic<bool> offScreen{false};
    // While set the worker replaces `cycleSpeed` by a random speed at random intervals.
    std::atomic<bool> shuffleMode{false};
};

}  // namespace Program
