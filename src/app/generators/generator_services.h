#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace Program {

using MonotonicClock = std::chrono::steady_clock;

// The time, the waits and the chance that the two worker-thread generators use. The program runs
// on the real ones; tests install their own to drive a worker step by step.
struct GeneratorServices {
    std::function<MonotonicClock::time_point()> now;
    // The worker's sleep after each step, ended early by a stop or a nudge (WorkerThread). A
    // stand-in may hold the worker longer, but returns soon once `running` is cleared.
    std::function<void(std::chrono::milliseconds, const std::atomic<bool>& running)> workerSleep;
    // A wait of the screen on the main thread (the pauses after a confirmation or a status line).
    std::function<void(std::chrono::milliseconds)> wait;
    // A secure, uniformly distributed integer in [lowInclusive, highExclusive).
    std::function<std::int32_t(std::int32_t lowInclusive, std::int32_t highExclusive)> randomInt;
};

// The services in force: the real clock, sleeps and secure generator unless a
// ScopedGeneratorServices is alive. Install it before a worker starts; it must not change while
// one runs.
const GeneratorServices& CurrentGeneratorServices();

class ScopedGeneratorServices {
public:
    explicit ScopedGeneratorServices(const GeneratorServices& services);
    ~ScopedGeneratorServices();
    ScopedGeneratorServices(const ScopedGeneratorServices&) = delete;
    ScopedGeneratorServices& operator=(const ScopedGeneratorServices&) = delete;

private:
    const GeneratorServices* previous_;
};

}  // namespace Program
