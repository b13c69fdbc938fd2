#pragma once

#include "app/generators/generator_services.h"
#include "app/word_cycle/word_cycle_session.h"

namespace Program {

// The word cycle's worker body: one step every 5 ms of `CurrentGeneratorServices`' clock while
// `cycleRunning` is set. Its clock starts when it starts.
void RunNumberCycler(WordCycleSession& session);

// One worker step at time `now`. While `paused` is set it does nothing, and the clock
// (`clockStarted`) keeps counting through the pause, so the first step after it adds the whole
// paused time. Otherwise, holding consoleLock: the time since `clockStarted` (which restarts) runs
// shuffle mode's countdown, then advances `position` at `cycleSpeed` numbers per second, takes
// 2048 off once when it reaches 2049, stores its whole part in `currentNumber` and draws the
// timer line. A step that finds the session paused once it holds the lock draws nothing.
void StepNumberCycler(WordCycleSession& session, MonotonicClock::time_point now,
                      MonotonicClock::time_point& clockStarted);

}  // namespace Program
