#pragma once

#include "app/coin_toss/random_coin_toss_session.h"
#include "app/generators/generator_services.h"

namespace Program {

// The random coin toss's worker body: one step every 5 ms of `CurrentGeneratorServices`' clock
// while the session's `running` is set. Its clock starts when it starts.
void RunCoinFlipper(RandomCoinTossSession& session);

// One worker step at time `now`, holding consoleLock. While `paused` is set it only restarts the
// clock (`clockStarted`), so a pause earns no flips. Otherwise the time since `clockStarted`
// (which restarts) runs shuffle mode's countdown, then earns flips at `flipSpeed` per second;
// once at least one whole flip has accrued, an odd number of them turns the coin, the whole
// flips are dropped from the accumulator and the coin line is drawn.
void StepCoinFlipper(RandomCoinTossSession& session, MonotonicClock::time_point now,
                     MonotonicClock::time_point& clockStarted);

}  // namespace Program
