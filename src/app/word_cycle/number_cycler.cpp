#include "app/word_cycle/number_cycler.h"

#include <cmath>
#include <mutex>

#include "app/generators/speed_prompts.h"
#include "app/generators/speed_shuffle.h"
#include "app/generators/worker_thread.h"
#include "app/word_cycle/word_cycle_screen.h"
#include "core/program_state.h"

namespace Program {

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
        const double position = session.position;
        const double msToNext = (std::floor(position) + 1.0 - position) / cycleSpeed * 1000.0;
        services.workerSleep(StepSleep(session.paused, msToNext,
                                       session.shuffleMode ? std::optional(session.shuffleCountdownMs.load()) : std::nullopt),
                             cycleRunning);
    }
}

}  // namespace Program
