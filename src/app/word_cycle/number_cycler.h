#pragma once

#include "app/generators/generator_services.h"
#include "app/word_cycle/word_cycle_session.h"

namespace Program {

// The word cycle's worker body while `cycleRunning` is set: a step, then a sleep of
// `CurrentGeneratorServices` until the number shown changes, but never less than a frame of the
// terminal nor past the end of shuffle mode's countdown. Its clock is the session's
// `clockStarted`, which its creator starts.
void RunNumberCycler(WordCycleSession& session);

// One worker step at time `now`. While `paused` is set it does nothing, and the clock
// (`clockStarted`) keeps counting through the pause, so the first step after it adds the whole
// paused time. Otherwise, holding consoleLock: the time since `clockStarted` (which restarts) runs
// shuffle mode's countdown, then advances `position` at `cycleSpeed` numbers per second, takes
// 2048 off once when it reaches 2049, and moves the number there (MoveNumberTo) and draws the
// timer line unless `offScreen` is set. A step that finds the session paused once it holds the
// lock draws nothing. The key loop takes a step too when it captures, so that the number
// captured is the one of the moment its key was read.
void StepNumberCycler(WordCycleSession& session, MonotonicClock::time_point now,
                      MonotonicClock::time_point& clockStarted);

// The one place where `position` and `currentNumber` (its whole part, the largest 32-bit value
// when it does not fit) change. The caller holds consoleLock.
void MoveNumberTo(WordCycleSession& session, double position);

}  // namespace Program
