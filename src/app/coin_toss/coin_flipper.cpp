#include "app/coin_toss/coin_flipper.h"

#include <cmath>
#include <mutex>

#include "app/coin_toss/random_coin_toss_screen.h"
#include "app/generators/speed_prompts.h"
#include "app/generators/speed_shuffle.h"
#include "core/program_state.h"

namespace Program {

namespace {

constexpr auto kStepInterval = std::chrono::milliseconds(5);

}  // namespace

void StepCoinFlipper(RandomCoinTossSession& session, MonotonicClock::time_point now,
                     MonotonicClock::time_point& clockStarted) {
    // The whole step holds the lock: the coin turns together with its line, Space reads the side
    // shown, and a step cannot undo an R or X reset or draw once the speed dialogue has begun.
    std::lock_guard lock(consoleLock);
    const double ms = std::chrono::duration<double, std::milli>(now - clockStarted).count();
    clockStarted = now;
    if (session.paused) {
        return;
    }
    if (session.shuffleMode) {
        AdvanceShuffleCountdown(session.shuffleCountdownMs, session.flipSpeed, ms, kMaxFlipSpeed);
    }
    double accumulator = session.flipAccumulator + session.flipSpeed / 1000.0 * ms;
    if (accumulator < 1.0) {
        session.flipAccumulator = accumulator;
        return;
    }
    const double wholeFlips = std::floor(accumulator);
    // An even number of whole flips leaves the side as it was.
    if (std::fmod(wholeFlips, 2.0) == 1.0) {
        session.coinIsOne = !session.coinIsOne;
    }
    accumulator -= wholeFlips;
    session.flipAccumulator = accumulator;
    DrawCoinLine(session);
}

void RunCoinFlipper(RandomCoinTossSession& session) {
    const GeneratorServices& services = CurrentGeneratorServices();
    MonotonicClock::time_point clockStarted = services.now();
    while (session.running) {
        StepCoinFlipper(session, services.now(), clockStarted);
        services.workerSleep(kStepInterval, session.running);
    }
}

}  // namespace Program
