#include "app/coin_toss/coin_flipper.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/coin_toss/random_coin_toss_screen.h"
#include "app/generators/generator_driver.h"
#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The worker's step with the clock and the random source in the test's hands.
class CoinFlipper : public testing::Test {
protected:
    void SetUp() override {
        Program::Initialize();
        clockStarted = GeneratorDriver::Start();
        MarkCoinLine();
    }

    void StepAt(microseconds at) { Program::StepCoinFlipper(session, GeneratorDriver::Start() + at, clockStarted); }
    void StepAt(milliseconds at) { StepAt(microseconds(at)); }

    // Overwrites the coin line, so a test can tell whether a step drew it.
    void MarkCoinLine() {
        console.SetCursorPosition(0, 0);
        console.Write("not drawn" + std::string(110, ' '));
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
    GeneratorDriver driver;
    Program::RandomCoinTossSession session;
    Program::MonotonicClock::time_point clockStarted;
};

TEST_F(CoinFlipper, FlipsAccrueAndTheLineIsDrawnOnlyForWholeFlips) {
    StepAt(milliseconds(50));  // 16 per second: 0.8 of a flip
    EXPECT_DOUBLE_EQ(session.flipAccumulator, 0.8);
    EXPECT_FALSE(session.coinIsOne);
    EXPECT_EQ(console.Row(0), "not drawn");
    StepAt(microseconds(62500));  // one whole flip
    EXPECT_TRUE(session.coinIsOne);
    EXPECT_DOUBLE_EQ(session.flipAccumulator, 0.0);
    EXPECT_EQ(console.Row(0), "Coin: 1   [16 Flips Per Second]");
}

TEST_F(CoinFlipper, AnEvenNumberOfWholeFlipsLeavesTheSide) {
    struct Step {
        int atUs;
        bool coinIsOne;  // after 2, 3, 2, 16 and 1 whole flips at 16 per second
    };
    // A stalled worker can earn several flips in one step; only their parity turns the coin.
    for (const Step& step : {Step{125000, false}, Step{312500, true}, Step{437500, true},
                             Step{1437500, true}, Step{1500000, false}}) {
        SCOPED_TRACE(step.atUs);
        MarkCoinLine();
        StepAt(microseconds(step.atUs));
        EXPECT_EQ(session.coinIsOne, step.coinIsOne);
        EXPECT_LT(session.flipAccumulator, 1.0);
        EXPECT_EQ(console.Row(0), step.coinIsOne ? "Coin: 1   [16 Flips Per Second]" : "Coin: 0   [16 Flips Per Second]");
    }
}

TEST_F(CoinFlipper, APauseEarnsNoFlips) {
    StepAt(milliseconds(50));
    session.paused = true;
    for (int at = 55; at <= 10000; at += 5) {
        StepAt(milliseconds(at));
    }
    EXPECT_DOUBLE_EQ(session.flipAccumulator, 0.8);
    EXPECT_FALSE(session.coinIsOne);
    EXPECT_EQ(console.Row(0), "not drawn");
    session.paused = false;
    // The clock restarted at every paused step: only the time since the last one counts.
    StepAt(milliseconds(10005));
    EXPECT_DOUBLE_EQ(session.flipAccumulator, 0.8 + 0.08);
    EXPECT_FALSE(session.coinIsOne);
}

TEST_F(CoinFlipper, ShuffleModeDrawsSpeedsFromOneToSixteen) {
    session.shuffleMode = true;
    session.shuffleCountdownMs = 50;
    driver.QueueRandom(1);     // the next speed
    driver.QueueRandom(1999);  // the next countdown
    StepAt(milliseconds(49));
    EXPECT_EQ(session.flipSpeed, 16);
    EXPECT_EQ(session.shuffleCountdownMs, 1);
    // The new speed of 1 flip per second applies to this step's 1001 ms: one whole flip.
    StepAt(milliseconds(1050));
    EXPECT_EQ(session.flipSpeed, 1);
    EXPECT_EQ(session.shuffleCountdownMs, 1999);
    EXPECT_TRUE(session.coinIsOne);
    EXPECT_EQ(console.Row(0), "Coin: 1   [1 Flip Per Second] [Shuffle Mode]");

    driver.QueueRandom(16);
    driver.QueueRandom(50);
    StepAt(milliseconds(1050 + 1999));
    EXPECT_EQ(session.flipSpeed, 16);
    EXPECT_EQ(session.shuffleCountdownMs, 50);
}

TEST_F(CoinFlipper, CoinLineForms) {
    session.coinIsOne = true;
    Program::timerHidden = true;
    session.shuffleMode = true;
    session.flipSpeed = 1;
    Program::DrawCoinLine(session);
    const std::string line = console.Row(0);
    EXPECT_EQ(line, "Coin: *   [1 Flip Per Second] [Shuffle Mode] [Hidden]");
    EXPECT_EQ(console.ForegroundAt(5, 0), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(6, 0), ConsoleColor::Yellow) << "the hidden side";
    EXPECT_EQ(console.ForegroundAt(7, 0), ConsoleColor::Default);
    const auto shuffle = static_cast<int>(line.find(" [Shuffle"));
    const auto hidden = static_cast<int>(line.find(" [Hidden"));
    EXPECT_EQ(console.ForegroundAt(shuffle - 1, 0), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(shuffle + 1, 0), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(hidden + 1, 0), ConsoleColor::Yellow);
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

TEST_F(CoinFlipper, TheWorkerStepsUntilItsFlagIsCleared) {
    session.running = true;
    std::thread worker([&] { Program::RunCoinFlipper(session); });
    driver.Advance(milliseconds(0));
    driver.Advance(milliseconds(63));
    EXPECT_TRUE(session.coinIsOne);
    session.running = false;
    worker.join();
}

}  // namespace
