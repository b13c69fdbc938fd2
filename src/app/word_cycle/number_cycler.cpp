#include "app/word_cycle/number_cycler.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/generators/speed_prompts.h"
#include "app/generators/speed_shuffle.h"
#include "app/word_cycle/word_cycle_screen.h"
#include "core/program_state.h"

namespace Program {

namespace {

using std::chrono::milliseconds;

// A terminal shows at most 60 frames a second: a number drawn more often is never seen.
constexpr double kFrameMs = 1000.0 / 60.0;
// The longest sleep: a second, the time one number shows at the slowest speed. A paused worker
// sleeps this long unless the key loop nudges it.
constexpr double kLongestSleepMs = 1000.0;

// Milliseconds until the worker's next step: when the next whole number is due, or shuffle mode's
// countdown runs out, but a frame at the least.
milliseconds NextStepIn(const WordCycleSession& session) {
    double ms = kLongestSleepMs;
    if (!session.paused) {
        const double position = session.position;
        ms = (std::floor(position) + 1.0 - position) / cycleSpeed * 1000.0;
        if (session.shuffleMode) {
            ms = std::min(ms, static_cast<double>(session.shuffleCountdownMs));
        }
    }
    return milliseconds(static_cast<int>(std::ceil(std::clamp(ms, kFrameMs, kLongestSleepMs))));
}

}  // namespace

void MoveNumberTo(WordCycleSession& session, double position) {
    session.position = position;
    currentNumber = TruncateToInt32(position);
}

void StepNumberCycler(WordCycleSession& session, MonotonicClock::time_point now,
                      MonotonicClock::time_point& clockStarted) {
    if (session.paused) {
        return;
    }
    std::lock_guard lock(consoleLock);
    // The speed dialogue pauses, then takes the lock before it reads the cursor: a step that was
    // already on its way must not draw after that.
    if (session.paused) {
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(now - clockStarted).count();
    clockStarted = now;
    if (session.shuffleMode) {
        AdvanceShuffleCountdown(session.shuffleCountdownMs, cycleSpeed, ms, kMaxCycleSpeed);
    }
    double position = session.position + cycleSpeed / 1000.0 * ms;
    // Once per step, so each whole number shows for the same time; after a long step the number
    // stays above 2048 for a few steps.
    if (position >= 2049.0) {
        position -= 2048.0;
    }
    MoveNumberTo(session, position);
    if (!session.offScreen) {
        DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);
    }
}

void RunNumberCycler(WordCycleSession& session) {
    const GeneratorServices& services = CurrentGeneratorServices();
    while (cycleRunning) {
        StepNumberCycler(session, services.now(), session.clockStarted);
        services.workerSleep(NextStepIn(session), cycleRunning);
    }
}

}  // namespace Program
