#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "app/generators/generator_services.h"
#include "support/test_console.h"

// Stands in for the generators' clock, waits and chance, so that a worker-thread generator runs
// deterministically. The clock moves only when the test or a wait of the screen moves it, and
// the worker runs in lockstep with them: after its first step it takes one step per Advance and
// per wait of the screen, and otherwise waits in its sleep (until its running flag is cleared).
class GeneratorDriver {
public:
    GeneratorDriver();
    GeneratorDriver(const GeneratorDriver&) = delete;
    GeneratorDriver& operator=(const GeneratorDriver&) = delete;

    // Values that the random source gives in turn; when none is left it gives the lowest allowed.
    void QueueRandom(std::int32_t value);
    // Waits until the worker waits in its sleep, moves the clock on, lets the worker take exactly
    // one step and waits until it waits again.
    void Advance(std::chrono::milliseconds duration);
    // The waits that the screen made on the main thread, in order.
    std::vector<std::chrono::milliseconds> Waits();
    // Runs on the main thread at each wait of the screen (which then moves the clock on at once
    // and lets a live worker take one step): what the screen shows during a wait is seen here.
    void OnWait(std::function<void()> look) { onWait_ = std::move(look); }

    static Program::MonotonicClock::time_point Start() { return Program::MonotonicClock::time_point{}; }

private:
    void WaitForWorker(std::unique_lock<std::mutex>& lock, std::uint64_t stepsFinished);
    void LetWorkerStep(std::unique_lock<std::mutex>& lock);

    std::atomic<std::int64_t> nowNs_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t stepsAllowed_ = 0;
    std::uint64_t stepsFinished_ = 0;
    bool workerWaiting_ = false;
    std::deque<std::int32_t> randoms_;
    std::vector<std::chrono::milliseconds> waits_;
    std::function<void()> onWait_;
    Program::GeneratorServices services_;
    Program::ScopedGeneratorServices scoped_;
};

// A test console for the worker-thread generators. A clock advance can be queued between keys;
// it happens, with its worker step, when the screen reads the next key. Polling for a key once
// the script is empty raises ScriptExhausted, so a key loop never waits forever.
class DrivenConsole : public TestConsole {
public:
    explicit DrivenConsole(GeneratorDriver& driver, int windowWidth = 120, int windowHeight = 30)
        : TestConsole(windowWidth, windowHeight), driver_(driver) {}

    void QueueAdvance(std::chrono::milliseconds duration);
    // The length menu's key for 12, 18 or 24 words, then the worker's first step: from there on
    // it takes one step per advance.
    void ChooseLength(int words);
    bool KeyAvailable() override;

protected:
    std::optional<Platform::KeyInfo> NextKey() override;

private:
    GeneratorDriver& driver_;
};

// Runs the generator and leaves the options menu after it through its "Main Menu" item (advanced
// wallet options off); every queued key is used.
void RunThroughOptionsMenu(TestConsole& console, const std::function<void()>& generator);

// The options menu starts at column 0 of the row, under the result.
void ExpectOptionsMenuAt(TestConsole& console, int row);
