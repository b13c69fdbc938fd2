#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <exception>
#include <functional>
#include <thread>

namespace Program {

// A generator's worker thread, which loops while its running flag is set. Stopping clears the flag
// and joins without a time limit; the destructor stops it as well, so an error that leaves a
// screen never leaves the thread behind. Never stop it while holding consoleLock: the worker may
// need the lock to finish its step. At most one runs at a time.
class WorkerThread {
public:
    // Starts `body` on a new thread; the caller has set `running` already. `onEnd` runs on the
    // worker's thread when an error ends the body, so that a screen waiting for a key wakes.
    WorkerThread(std::atomic<bool>& running, std::function<void()> body, std::function<void()> onEnd = {});
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Clears the running flag, ends the worker's sleep and waits for the thread to end. When an
    // error ended the body, it is raised here, on the calling thread.
    void Stop();
    // Whether an error ended the body early; the key loop then stops the worker to raise it.
    bool Failed() const { return failed_; }
    // Ends the worker's sleep under way, or else its next one, so that it looks at once at what
    // the main thread changed (a speed, a pause, a reset).
    static void Nudge();
    // The worker's sleep: up to `duration`, ended early by Stop or Nudge.
    static void Sleep(std::chrono::milliseconds duration, const std::atomic<bool>& running);

private:
    void Join();

    std::atomic<bool>& running_;
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
    std::thread thread_;
};

// How long an animated worker sleeps after a step: until what it shows changes next
// (`msToChange`) or shuffle mode's countdown runs out (`shuffleCountdownMs`, in shuffle mode), but
// a frame of the terminal (60 a second) at the least, since a change within a frame is never
// seen, and a second at the most; a second while paused, which the key loop ends by a nudge.
std::chrono::milliseconds StepSleep(bool paused, double msToChange, std::optional<std::int32_t> shuffleCountdownMs);

}  // namespace Program
