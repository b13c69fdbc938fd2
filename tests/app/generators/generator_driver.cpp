/*
 * Implements a test driver that swaps the generators' clock, worker sleep, screen wait and random
 * source for scripted ones, and a console that turns queued clock advances into driver steps. The
 * worker's sleep and the main thread's Advance and screen waits hand control back and forth under
 * one mutex and condition variable. They track how many steps are allowed, how many are finished,
 * and whether the worker is parked in its sleep. The clock is an atomic nanosecond count that is
 * read without the lock.
 */
#include "app/generators/generator_driver.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// A key code no key has: marks a clock advance in the script; its character holds the milliseconds.
constexpr int kAdvanceMarker = -1;

// How long the main thread waits for the worker to reach its sleep before throwing, so a stuck
// worker fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

}  // namespace

GeneratorDriver::GeneratorDriver()
    : services_{
          [this] { return Start() + std::chrono::nanoseconds(nowNs_.load()); },
          [this](std::chrono::milliseconds, const std::atomic<bool>& running) {
              std::unique_lock lock(mutex_);
              // Each entry to the sleep counts one finished step. The first sleep makes
              // stepsFinished_ 1 while stepsAllowed_ is still 0, so the worker parks until
              // LetWorkerStep raises stepsAllowed_ to 1.
              ++stepsFinished_;
              workerWaiting_ = true;
              changed_.notify_all();
              // The running flag is not signalled, so it is looked at every millisecond.
              while (stepsAllowed_ < stepsFinished_ && running) {
                  changed_.wait_for(lock, std::chrono::milliseconds(1));
              }
              workerWaiting_ = false;
          },
          [this](std::chrono::milliseconds duration) {
              if (onWait_) {
                  onWait_();
              }
              std::unique_lock lock(mutex_);
              waits_.push_back(duration);
              nowNs_ += std::chrono::nanoseconds(duration).count();
              // A live worker keeps stepping through a wait of the screen, as it would in real time.
              if (workerWaiting_) {
                  LetWorkerStep(lock);
              }
          },
          [this](std::int32_t low, std::int32_t high) {
              std::lock_guard lock(mutex_);
              if (randoms_.empty()) {
                  return low;
              }
              const std::int32_t value = randoms_.front();
              randoms_.pop_front();
              // The range is half-open: for low 0 and high 2, a queued 2 throws instead of being
              // returned.
              if (value < low || value >= high) {
                  throw std::logic_error("A queued random value lies outside the range asked for.");
              }
              return value;
          },
      },
      scoped_(services_) {}

void GeneratorDriver::QueueRandom(std::int32_t value) {
    std::lock_guard lock(mutex_);
    randoms_.push_back(value);
}

void GeneratorDriver::WaitForWorker(std::unique_lock<std::mutex>& lock, std::uint64_t stepsFinished) {
    if (!changed_.wait_for(lock, kPatience,
                           [&] { return workerWaiting_ && stepsFinished_ >= stepsFinished; })) {
        throw std::runtime_error("The worker did not step.");
    }
}

void GeneratorDriver::LetWorkerStep(std::unique_lock<std::mutex>& lock) {
    stepsAllowed_ = stepsFinished_;
    changed_.notify_all();
    // The worker has stepped only once it is back in its sleep with one more finished step; if
    // stepsFinished_ was 1, this waits for 2.
    WaitForWorker(lock, stepsAllowed_ + 1);
}

void GeneratorDriver::Advance(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // A worker that waits in its sleep has started its clock, so the advance cannot be lost.
    WaitForWorker(lock, 0);
    nowNs_ += std::chrono::nanoseconds(duration).count();
    LetWorkerStep(lock);
}

std::vector<std::chrono::milliseconds> GeneratorDriver::Waits() {
    std::lock_guard lock(mutex_);
    return waits_;
}

void DrivenConsole::QueueAdvance(std::chrono::milliseconds duration) {
    QueueKey(kAdvanceMarker, static_cast<char32_t>(duration.count()));
}

bool DrivenConsole::KeyAvailable() {
    if (PendingInput() == 0) {
        // Throwing here, instead of reporting no key, ends any loop that polls until a key
        // arrives.
        throw ScriptExhausted();
    }
    return TestConsole::KeyAvailable();
}

std::optional<Platform::KeyInfo> DrivenConsole::NextKey() {
    for (;;) {
        std::optional<Platform::KeyInfo> key = TestConsole::NextKey();
        if (!key || key->key != kAdvanceMarker) {
            return key;
        }
        // The marker key is consumed, not returned: the clock moves and the worker steps, then the
        // loop reads the key that follows.
        driver_.Advance(std::chrono::milliseconds(key->keyChar));
    }
}

void DrivenConsole::ChooseLength(int words) {
    // Any count other than 12 or 18 picks item 3; 18, for instance, queues key D0 + 2 with
    // character '2'.
    const int choice = words == 12 ? 1 : words == 18 ? 2 : 3;
    QueueKey(Platform::Key::D0 + choice, static_cast<char32_t>('0' + choice));
    QueueAdvance(std::chrono::milliseconds(0));
}

void RunThroughOptionsMenu(TestConsole& console, const std::function<void()>& generator) {
    console.QueueKey(Platform::Key::D0 + 3, U'3');
    generator();
    EXPECT_EQ(console.PendingInput(), 0u);
}

void ExpectOptionsMenuAt(TestConsole& console, int row) {
    EXPECT_EQ(console.Row(row - 1), "");
    EXPECT_EQ(console.Row(row), "Mnemonic Seed Options");
    EXPECT_EQ(console.Row(row + 7), "Select Option:");
}
