#include "app/word_cycle/number_cycler.h"

#include <gtest/gtest.h>

#include "app/generators/generator_driver.h"
#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Time = Program::MonotonicClock::time_point;

// The worker's step with the clock and the random source in the test's hands.
class NumberCycler : public testing::Test {
protected:
    void SetUp() override {
        Program::Initialize();
        clockStarted = GeneratorDriver::Start();
    }

    // One step at `at` after the start.
    void StepAt(microseconds at) { Program::StepNumberCycler(session, GeneratorDriver::Start() + at, clockStarted); }
    void StepAt(milliseconds at) { StepAt(microseconds(at)); }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
    GeneratorDriver driver;
    Program::WordCycleSession session;
    Time clockStarted;
};

TEST_F(NumberCycler, AdvancesByElapsedTimeAtTheSpeed) {
    StepAt(milliseconds(1));
    EXPECT_DOUBLE_EQ(session.position, 1.0 + 2.048);
    EXPECT_EQ(Program::currentNumber, 3);
    EXPECT_EQ(console.Row(0), "Timer:    3    [2048 Words Per Second]");

    // Fractions carry over from step to step: 1.5 numbers show 1, the next half makes 2.
    Program::cycleSpeed = 1;
    session.position = 1.0;
    StepAt(milliseconds(501));
    EXPECT_EQ(Program::currentNumber, 1);
    StepAt(milliseconds(1001));
    EXPECT_EQ(Program::currentNumber, 2);
    EXPECT_EQ(console.Row(0), "Timer:    2    [1 Word Per Second]");
}

TEST_F(NumberCycler, TheNumberNeverShowsZero) {
    Program::cycleSpeed = 1000;
    session.position = 2048.0;
    StepAt(microseconds(900));
    EXPECT_EQ(Program::currentNumber, 2048) << "2048.9 shows 2048";
    StepAt(microseconds(1000));
    EXPECT_DOUBLE_EQ(session.position, 1.0) << "2049 shows 1";
    EXPECT_EQ(Program::currentNumber, 1);
}

TEST_F(NumberCycler, ALongStepLeavesTheNumberAbove2048ForFurtherSteps) {
    // Three seconds at 2048 per second: 1 + 6144, less 2048 once per step.
    StepAt(milliseconds(3000));
    EXPECT_EQ(Program::currentNumber, 4097);
    EXPECT_EQ(console.Row(0), "Timer: 4097    [2048 Words Per Second]");
    StepAt(milliseconds(3000));
    EXPECT_EQ(Program::currentNumber, 2049);
    StepAt(milliseconds(3000));
    EXPECT_EQ(Program::currentNumber, 1);
    StepAt(milliseconds(3000));
    EXPECT_EQ(Program::currentNumber, 1);
}

TEST_F(NumberCycler, PausedTimeIsAddedByTheFirstStepAfterThePause) {
    StepAt(milliseconds(0));
    session.paused = true;
    console.SetCursorPosition(0, 0);
    console.Write("paused" + std::string(113, ' '));
    for (int at : {5, 500, 1000, 1500}) {
        StepAt(milliseconds(at));
    }
    EXPECT_EQ(Program::currentNumber, 1);
    EXPECT_EQ(console.Row(0), "paused") << "a paused worker draws nothing";
    session.paused = false;
    // 1.5 s at 2048 per second is 3072 numbers: 1 + 3072 reaches 2049, so 2048 comes off once.
    StepAt(milliseconds(1500));
    EXPECT_EQ(Program::currentNumber, 1025);
}

TEST_F(NumberCycler, ShuffleModeDrawsANewSpeedWhenItsCountdownRunsOut) {
    session.shuffleMode = true;
    session.shuffleCountdownMs = 100;
    Program::cycleSpeed = 1000;
    driver.QueueRandom(7);     // the next speed
    driver.QueueRandom(1999);  // the next countdown
    StepAt(milliseconds(60));
    EXPECT_EQ(session.shuffleCountdownMs, 40);
    EXPECT_EQ(Program::cycleSpeed, 1000);
    EXPECT_DOUBLE_EQ(session.position, 61.0);
    // 40.9 ms count as 40: the countdown reaches 0 and the new speed applies to this same step.
    StepAt(microseconds(100900));
    EXPECT_EQ(Program::cycleSpeed, 7);
    EXPECT_EQ(session.shuffleCountdownMs, 1999);
    EXPECT_DOUBLE_EQ(session.position, 61.0 + 7 * 0.0409);
    EXPECT_EQ(console.Row(0), "Timer:   61    [7 Words Per Second] [Shuffle Mode]");
}

TEST_F(NumberCycler, ShuffleCountdownCountsWholeMilliseconds) {
    session.shuffleMode = true;
    session.shuffleCountdownMs = 1;
    for (int step = 1; step <= 10; ++step) {
        StepAt(microseconds(step * 900));
    }
    EXPECT_EQ(session.shuffleCountdownMs, 1) << "0.9 ms steps take nothing off";
    EXPECT_EQ(Program::cycleSpeed, 2048);
}

TEST_F(NumberCycler, ShuffleSpeedsAndCountdownsStayInTheirRanges) {
    session.shuffleMode = true;
    session.shuffleCountdownMs = 1;
    driver.QueueRandom(2048);
    driver.QueueRandom(50);
    StepAt(milliseconds(1));
    EXPECT_EQ(Program::cycleSpeed, 2048);
    EXPECT_EQ(session.shuffleCountdownMs, 50);
    // With nothing queued the driver gives the lowest value allowed: speed 1, countdown 50.
    StepAt(milliseconds(51));
    EXPECT_EQ(Program::cycleSpeed, 1);
    EXPECT_EQ(session.shuffleCountdownMs, 50);
    // A stall of weeks still counts the countdown out once, without overflow.
    session.shuffleCountdownMs = 1999;
    StepAt(std::chrono::duration_cast<milliseconds>(std::chrono::hours(24 * 30)));
    EXPECT_EQ(session.shuffleCountdownMs, 50);
}

TEST_F(NumberCycler, AHugeNumberSaturates) {
    // Decades of stall at full speed go beyond 32 bits; the number shows the largest value.
    StepAt(std::chrono::duration_cast<milliseconds>(std::chrono::hours(24 * 365 * 40)));
    EXPECT_EQ(Program::currentNumber, 2147483647);
}

TEST_F(NumberCycler, TheWorkerStepsUntilItsFlagIsCleared) {
    Program::cycleSpeed = 1000;
    Program::cycleRunning = true;
    std::thread worker([&] { Program::RunNumberCycler(session); });
    driver.Advance(milliseconds(41));
    EXPECT_EQ(Program::currentNumber, 42);
    Program::cycleRunning = false;
    worker.join();
}

}  // namespace
