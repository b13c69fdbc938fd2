#include "app/generators/worker_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/child_process.h"

namespace {

TEST(WorkerThread, StopClearsTheFlagAndJoins) {
    std::atomic<bool> running{true};
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    Program::WorkerThread worker(running, [&] {
        started = true;
        while (running) {
            std::this_thread::yield();
        }
        ended = true;
    });
    while (!started) {
        std::this_thread::yield();
    }
    worker.Stop();
    EXPECT_FALSE(running);
    EXPECT_TRUE(ended) << "Stop returns once the body has returned";
    EXPECT_FALSE(worker.Failed());
}

TEST(WorkerThread, AnErrorThatEndsTheBodyIsRaisedOnTheStoppingThread) {
    std::atomic<bool> running{true};
    Program::WorkerThread worker(running, [] { throw std::runtime_error("the random generator failed"); });
    while (!worker.Failed()) {
        std::this_thread::yield();
    }
    try {
        worker.Stop();
        ADD_FAILURE() << "Stop did not raise the worker's error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the random generator failed");
    }
    EXPECT_NO_THROW(worker.Stop()) << "raised once";
}

TEST(WorkerThread, LeavingTheScopeByAnErrorStillStopsTheWorker) {
    std::atomic<bool> running{true};
    std::atomic<bool> ended{false};
    try {
        Program::WorkerThread worker(running, [&] {
            while (running) {
                std::this_thread::yield();
            }
            ended = true;
        });
        throw std::logic_error("the key loop failed");
    } catch (const std::logic_error&) {
    }
    EXPECT_TRUE(ended);
}

TEST(WorkerThread, AnAnimatedWorkerSleepsUntilItsNextChangeButAFrameAtLeast) {
    using std::chrono::milliseconds;
    struct Case {
        bool paused;
        double msToChange;
        std::optional<std::int32_t> countdownMs;
        milliseconds sleep;
    };
    const Case cases[] = {
        {false, 0.49, std::nullopt, milliseconds(17)},  // 2048 numbers a second: once a frame
        {false, 62.5, std::nullopt, milliseconds(63)},  // 16 flips a second: at each flip
        {false, 999.0, std::nullopt, milliseconds(999)},
        {false, 4000.0, std::nullopt, milliseconds(1000)},
        {false, 500.0, 120, milliseconds(120)},  // shuffle mode's next speed comes first
        {false, 500.0, 0, milliseconds(17)},
        {true, 0.49, 120, milliseconds(1000)},  // paused until nudged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Program::StepSleep(c.paused, c.msToChange, c.countdownMs), c.sleep) << c.msToChange;
    }
}

// The worker's sleep is long here: only a stop or a nudge can end it in time. Each case runs in
// a child process that an alarm ends, so a sleep that nothing ends fails instead of hanging.
TEST(WorkerThread, StopAndNudgeEndTheWorkersSleep) {
    const auto sleepsLong = [](std::atomic<bool>& running) {
        Program::WorkerThread::Sleep(std::chrono::hours(1), running);
    };
    const ChildResult stopped = RunInChild([&] {
        std::atomic<bool> running{true};
        std::atomic<int> sleeps{0};
        Program::WorkerThread worker(running, [&] {
            while (running) {
                ++sleeps;
                sleepsLong(running);
            }
        });
        while (sleeps == 0) {
            std::this_thread::yield();
        }
        worker.Stop();
        return std::string("stopped");
    });
    EXPECT_EQ(stopped.output, "stopped");

    const ChildResult nudged = RunInChild([&] {
        std::atomic<bool> running{true};
        std::atomic<int> wakes{0};
        Program::WorkerThread worker(running, [&] {
            while (running) {
                sleepsLong(running);
                ++wakes;
            }
        });
        // A nudge made before the worker sleeps is kept for its next sleep, so none is lost.
        for (int nudges = 1; nudges <= 3; ++nudges) {
            Program::WorkerThread::Nudge();
            while (wakes < nudges) {
                std::this_thread::yield();
            }
        }
        worker.Stop();
        return std::string("nudged");
    });
    EXPECT_EQ(nudged.output, "nudged");
}

}  // namespace
