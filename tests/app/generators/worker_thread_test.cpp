#include "app/generators/worker_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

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

}  // namespace
