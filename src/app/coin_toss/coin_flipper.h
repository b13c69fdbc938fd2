#pragma once

#include "app/coin_toss/random_coin_toss_session.h"
#include "app/generators/generator_services.h"

namespace Program {

// The random coin toss's worker body while the session's `running` is set: a step, then a sleep
// of `CurrentGeneratorServices` until the next flip is due, but never less than a frame of the
// terminal nor past the end of shuffle mode's countdown. Its clock is the session's
// `clockStarted`, which its creator starts.
void RunCoinFlipper(RandomCoinTossSession& session);

// One worker step at time `now`, holding consoleLock. While `paused` is set it only restarts the
// clock (`clockStarted`), so a pause earns no flips. Otherwise the time since `clockStarted`
// (which restarts) runs shuffle mode's countdown, then earns flips at `flipSpeed` per second;
// once at least one whole flip has accrued, an odd number of them turns the coin, the whole
// flips are dropped from the accumulator and the coin line is drawn (unless `offScreen` is set).
// The key loop takes a step too when it captures, so that the side captured is the one of the
// moment its key was read.
void StepCoinFlipper(RandomCoinTossSession& session, MonotonicClock::time_point now,
                     MonotonicClock::time_point& clockStarted);

// Sets or ends the pause under consoleLock; its end restarts the clock, so that the pause earns
// no flips however long the worker slept through it.
void PauseCoinFlipper(RandomCoinTossSession& session, bool paused);

}  // namespace Program
