#include "app/generator_driver.h"

#include <stdexcept>
#include <thread>

namespace {

// A key code no key has: marks a clock advance in the script; its character holds the milliseconds.
constexpr int kAdvanceMarker = -1;

}  // namespace

GeneratorDriver::GeneratorDriver()
    : services_{
          [this] { return Start() + std::chrono::nanoseconds(nowNs_.load()); },
          [this](std::chrono::milliseconds) {
              // A short real sleep keeps the worker from spinning; the fake clock stands still.
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
              {
                  std::lock_guard lock(mutex_);
                  ++steps_;
              }
              stepped_.notify_all();
          },
          [this](std::chrono::milliseconds duration) {
              {
                  std::lock_guard lock(mutex_);
                  waits_.push_back(duration);
              }
              nowNs_ += std::chrono::nanoseconds(duration).count();
          },
          [this](std::int32_t low, std::int32_t high) {
              std::lock_guard lock(mutex_);
              if (randoms_.empty()) {
                  return low;
              }
              const std::int32_t value = randoms_.front();
              randoms_.pop_front();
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

void GeneratorDriver::Advance(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    const auto waitForSteps = [&](std::uint64_t count) {
        const std::uint64_t target = steps_ + count;
        if (!stepped_.wait_for(lock, std::chrono::seconds(20), [&] { return steps_ >= target; })) {
            throw std::runtime_error("The worker did not step after a clock advance.");
        }
    };
    // One finished step first: the worker has started its clock, so the advance cannot be lost.
    waitForSteps(1);
    nowNs_ += std::chrono::nanoseconds(duration).count();
    // The first step counted may have read the clock before the advance; the second began after.
    waitForSteps(2);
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
        driver_.Advance(std::chrono::milliseconds(key->keyChar));
    }
}
