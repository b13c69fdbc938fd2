#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "app/generator_services.h"
#include "support/test_console.h"

// Stands in for the generators' clock, waits and chance, so that a worker-thread generator runs
// deterministically: the clock moves only when a test (or a wait of the screen) moves it, and a
// test can wait until the worker has taken a new time in.
class GeneratorDriver {
public:
    GeneratorDriver();
    GeneratorDriver(const GeneratorDriver&) = delete;
    GeneratorDriver& operator=(const GeneratorDriver&) = delete;

    // Values that the random source gives in turn; when none is left it gives the lowest allowed.
    void QueueRandom(std::int32_t value);
    // Waits for a worker step, moves the clock on, then waits until the worker has finished a
    // step that began after that.
    void Advance(std::chrono::milliseconds duration);
    // The waits that the screen made on the main thread, in order.
    std::vector<std::chrono::milliseconds> Waits();

    static Program::MonotonicClock::time_point Start() { return Program::MonotonicClock::time_point{}; }

private:
    std::atomic<std::int64_t> nowNs_{0};
    std::mutex mutex_;
    std::condition_variable stepped_;
    std::uint64_t steps_ = 0;
    std::deque<std::int32_t> randoms_;
    std::vector<std::chrono::milliseconds> waits_;
    Program::GeneratorServices services_;
    Program::ScopedGeneratorServices scoped_;
};

// A test console for the worker-thread generators. A clock advance can be queued between keys;
// it happens, with the worker steps it needs, when the screen reads the next key. Polling for a
// key once the script is empty raises ScriptExhausted, so a key loop never waits forever.
class DrivenConsole : public TestConsole {
public:
    explicit DrivenConsole(GeneratorDriver& driver, int windowWidth = 120, int windowHeight = 30)
        : TestConsole(windowWidth, windowHeight), driver_(driver) {}

    void QueueAdvance(std::chrono::milliseconds duration);
    bool KeyAvailable() override;

protected:
    std::optional<Platform::KeyInfo> NextKey() override;

private:
    GeneratorDriver& driver_;
};
