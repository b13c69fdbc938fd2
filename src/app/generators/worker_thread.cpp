/*
 * Runs a generator's body on its own thread and stops it by clearing the running flag under a
 * process-wide wake lock. Clearing the flag also ends the worker's timed Sleep early, and Nudge
 * uses the same wake. An exception from the body is kept and rethrown by Stop on the caller's
 * thread. StepSleep picks how long each step sleeps.
 */
#include "app/generators/worker_thread.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace Program {

namespace {

// The wake-up of the one worker's sleep.
struct SleepWake {
    std::mutex mutex;
    std::condition_variable changed;
    // Set by Nudge and cleared after every sleep, so a nudge that comes before a sleep ends that
    // sleep at once.
    bool nudged = false;
};

constexpr double kFrameMs = 1000.0 / 60.0;
// The time one number or flip shows at the slowest speed.
constexpr double kLongestSleepMs = 1000.0;

SleepWake& Wake() {
    static SleepWake wake;
    return wake;
}

}  // namespace

WorkerThread::WorkerThread(std::atomic<bool>& running, std::function<void()> body, std::function<void()> onEnd)
    : running_(running), thread_([this, body = std::move(body), onEnd = std::move(onEnd)] {
          try {
              body();
          } catch (...) {
              // onEnd runs only when the body throws, not when it returns normally.
              error_ = std::current_exception();
              failed_ = true;
              if (onEnd) {
                  onEnd();
              }
          }
      }) {}

WorkerThread::~WorkerThread() { Join(); }

void WorkerThread::Join() {
    {
        // Cleared under the sleep's lock, so a worker about to sleep sees it.
        std::lock_guard lock(Wake().mutex);
        running_ = false;
    }
    Wake().changed.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WorkerThread::Stop() {
    Join();
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
}

void WorkerThread::Nudge() {
    {
        std::lock_guard lock(Wake().mutex);
        Wake().nudged = true;
    }
    Wake().changed.notify_all();
}

void WorkerThread::Sleep(std::chrono::milliseconds duration, const std::atomic<bool>& running) {
    SleepWake& wake = Wake();
    std::unique_lock lock(wake.mutex);
    // The predicate is checked under the lock, so a stop or nudge made just before the wait is not
    // missed.
    wake.changed.wait_for(lock, duration, [&] { return wake.nudged || !running; });
    wake.nudged = false;
}

std::chrono::milliseconds StepSleep(bool paused, double msToChange, std::optional<std::int32_t> shuffleCountdownMs) {
    double ms = kLongestSleepMs;
    if (!paused) {
        ms = shuffleCountdownMs ? std::min(msToChange, static_cast<double>(*shuffleCountdownMs)) : msToChange;
    }
    // The sleep is clamped to 1/60 s to 1 s and rounded up. For example, msToChange 5 gives 17 ms,
    // 40 with a countdown of 25 gives 25 ms, and paused gives 1000 ms.
    return std::chrono::milliseconds(static_cast<int>(std::ceil(std::clamp(ms, kFrameMs, kLongestSleepMs))));
}

}  // namespace Program
