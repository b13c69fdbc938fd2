#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/coin_toss/manual_coin_toss_generator.h"
#include "app/coin_toss/random_coin_toss_generator.h"
#include "app/generators/generator_driver.h"
#include "app/generators/speed_dialogue.h"
#include "app/generators/window_size_script.h"
#include "app/word_cycle/word_cycle_generator.h"
#include "core/program_state.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using std::chrono::milliseconds;

// A key no generator acts on during its capture; reading it records what the window shows.
constexpr char32_t kProbe = U'q';

// Records the window's rows whenever the probe key is read.
class ProbedConsole : public DrivenConsole {
public:
    using DrivenConsole::DrivenConsole;

    std::vector<std::vector<std::string>> probes;

    void Probe() { QueueKey(Key::Letter('Q'), kProbe); }
    // The window takes the size, and the next key comes once the screen waits for it.
    void ResizeAndWait(int width, int height) {
        QueueResize(width, height);
        QueuePause();
    }

protected:
    std::optional<Platform::KeyInfo> NextKey() override {
        std::optional<Platform::KeyInfo> key = DrivenConsole::NextKey();
        if (key && key->keyChar == kProbe) {
            probes.push_back(Shown());
        }
        return key;
    }
};

// A generator as the table drives it: the keys up to the running capture screen of 24 words,
// and one step of the capture (a clock advance where a worker runs, and a key that captures).
struct Generator {
    const char* name;
    std::function<void()> start;
    std::function<void(ProbedConsole&)> queueStart;
    std::function<void(ProbedConsole&)> queueCapture;
    bool hasWorker = true;
};

const Generator kGenerators[] = {
    {"word cycle", Program::StartWordCycleGenerator,
     [](ProbedConsole& c) {
         c.QueueText("3");
         c.QueueAdvance(milliseconds(0));
     },
     [](ProbedConsole& c) {
         c.QueueAdvance(milliseconds(37));
         c.QueueKey(Key::Spacebar, U' ');
     }},
    {"random coin toss", Program::StartRandomCoinTossGenerator,
     [](ProbedConsole& c) {
         c.QueueText("3");
         c.QueueAdvance(milliseconds(0));
     },
     [](ProbedConsole& c) {
         c.QueueAdvance(milliseconds(63));
         c.QueueKey(Key::Spacebar, U' ');
     }},
    {"manual coin toss", Program::StartManualCoinTossGenerator, [](ProbedConsole& c) { c.QueueText("H3"); },
     [](ProbedConsole& c) { c.QueueText("T"); }, false},
};

void PrintTo(const Generator& generator, std::ostream* out) { *out << generator.name; }

struct Narrowing {
    int width;
    int height;
};

class RunningGeneratorWindow : public testing::TestWithParam<std::tuple<Generator, Narrowing>> {
protected:
    void SetUp() override { Program::Initialize(); }
};

// The size the "Window Too Small" message names, when the rows shown are that message in red and
// nothing else.
std::optional<std::pair<int, int>> NamedSize(const std::vector<std::string>& shown) {
    std::string joined;
    for (const std::string& row : shown) {
        if (!row.empty()) {
            joined += (joined.empty() ? "" : " ") + row;
        }
    }
    int columns = 0;
    int rows = 0;
    if (std::sscanf(joined.c_str(), "Window Too Small: This Screen Needs At Least %d Columns And %d Rows", &columns,
                    &rows) != 2) {
        return std::nullopt;
    }
    // The whole text, to its full stop, is the message.
    const std::string message = "Window Too Small: This Screen Needs At Least " + std::to_string(columns) +
                                " Columns And " + std::to_string(rows) + " Rows.";
    if (joined != message) {
        return std::nullopt;
    }
    return std::pair{columns, rows};
}

// The screen of two captures, half a second of the worker's time between them, then the probe
// and Escape, in a window that keeps its size from the start.
std::pair<std::vector<std::string>, std::vector<std::string>> Unresized(const Generator& generator, int width,
                                                                        int height) {
    Program::Initialize();
    GeneratorDriver driver;
    ProbedConsole console(driver, width, height);
    Platform::ScopedConsole scoped(console);
    generator.queueStart(console);
    generator.queueCapture(console);
    if (generator.hasWorker) {
        console.QueueAdvance(milliseconds(500));
    }
    generator.queueCapture(console);
    console.Probe();
    console.QueueKey(Key::Escape, U'\x1b');
    generator.start();
    EXPECT_EQ(console.probes.size(), 1u);
    return {console.probes.empty() ? std::vector<std::string>{} : console.probes.front(),
            ScreenSnapshot(console, height)};
}

TEST_P(RunningGeneratorWindow, BelowItsSizeShowsWindowTooSmallUntilTheNamedSizeBringsTheScreenBack) {
    const auto& [generator, narrow] = GetParam();
    const std::vector<std::string> unnarrowed = Unresized(generator, 80, 24).second;
    // The same with the window narrowed after the first capture: the second is made while the
    // message shows, in the window's first form, then the window takes the size the message
    // names, and at last 80x24 again.
    Program::Initialize();
    GeneratorDriver driver;
    ProbedConsole console(driver, 80, 24);
    Platform::ScopedConsole scoped(console);
    generator.queueStart(console);
    generator.queueCapture(console);
    console.ResizeAndWait(narrow.width, narrow.height);
    if (generator.hasWorker) {
        console.QueueAdvance(milliseconds(500));  // a running worker draws nothing over the message
    }
    console.Probe();
    generator.queueCapture(console);
    console.Probe();
    // The script stops here the first time, to learn the size the message names.
    EXPECT_THROW(generator.start(), TestConsole::ScriptExhausted);
    ASSERT_EQ(console.probes.size(), 2u);
    const std::optional<std::pair<int, int>> named = NamedSize(console.probes[0]);
    ASSERT_TRUE(named) << testing::PrintToString(console.probes[0]);
    EXPECT_EQ(console.probes[1], console.probes[0]) << "a capture draws nothing over the message";
    EXPECT_EQ(console.ForegroundAt(0, 0), ConsoleColor::Red);
    for (int row = 0; row < narrow.height; ++row) {
        EXPECT_LT(console.Row(row).size(), static_cast<std::size_t>(narrow.width)) << row;
    }
    const auto [columns, rows] = *named;
    EXPECT_GE(columns, narrow.width);

    Program::Initialize();
    GeneratorDriver secondDriver;
    ProbedConsole second(secondDriver, 80, 24);
    Platform::ScopedConsole secondScoped(second);
    generator.queueStart(second);
    generator.queueCapture(second);
    second.ResizeAndWait(narrow.width, narrow.height);
    if (generator.hasWorker) {
        second.QueueAdvance(milliseconds(500));
    }
    generator.queueCapture(second);
    // One row less than named is still too small; the named size is enough.
    second.ResizeAndWait(columns, rows - 1);
    second.Probe();
    second.ResizeAndWait(columns, rows);
    second.Probe();
    second.ResizeAndWait(80, 24);
    second.QueueKey(Key::Escape, U'\x1b');
    generator.start();
    EXPECT_EQ(second.PendingInput(), 0u);
    ASSERT_EQ(second.probes.size(), 2u);
    EXPECT_EQ(NamedSize(second.probes[0]), named);
    // At the named size the screen is the one a run at that size from the start shows, which the
    // start accepts.
    EXPECT_EQ(second.probes[1], Unresized(generator, columns, rows).first);
    EXPECT_EQ(ScreenSnapshot(second, 24), unnarrowed) << "every capture kept, nothing of the message left";
}

INSTANTIATE_TEST_SUITE_P(EveryGenerator, RunningGeneratorWindow,
                         testing::Combine(testing::ValuesIn(kGenerators),
                                          testing::Values(Narrowing{60, 20}, Narrowing{40, 12})),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                std::to_string(std::get<1>(info.param).width);
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

// The speed question waits for its key like the screen: a window narrowed below the screen's size
// shows "Window Too Small" in its place, and widened again it shows the screen with the question
// on its row, as a window that kept its size does.
class SpeedQuestionWindow : public testing::TestWithParam<Generator> {
protected:
    void SetUp() override { Program::Initialize(); }
};

TEST_P(SpeedQuestionWindow, FollowsTheWindowWhileItWaits) {
    const Generator& generator = GetParam();
    const auto askAndProbe = [&](const std::function<void(ProbedConsole&)>& whileAsked) {
        Program::Initialize();
        GeneratorDriver driver;
        ProbedConsole console(driver, 80, 24);
        Platform::ScopedConsole scoped(console);
        generator.queueStart(console);
        console.QueueKey(Key::Letter('S'), U's');
        console.QueuePause();
        whileAsked(console);
        console.Probe();  // the answer to the question: no speed mode, so nothing changes
        console.QueueKey(Key::Escape, U'\x1b');
        generator.start();
        EXPECT_EQ(console.probes.size(), 1u);
        return console.probes.empty() ? std::vector<std::string>{} : console.probes.front();
    };
    const std::vector<std::string> kept = askAndProbe([](ProbedConsole&) {});
    ASSERT_NE(std::find(kept.begin(), kept.end(), std::string(Program::kSpeedModeQuestion.substr(0, 59))), kept.end())
        << testing::PrintToString(kept);

    const std::vector<std::string> narrowed = askAndProbe([](ProbedConsole& c) { c.ResizeAndWait(40, 12); });
    EXPECT_TRUE(NamedSize(narrowed)) << testing::PrintToString(narrowed);

    const std::vector<std::string> widened = askAndProbe([](ProbedConsole& c) {
        c.ResizeAndWait(40, 12);
        c.ResizeAndWait(80, 24);
    });
    EXPECT_EQ(widened, kept);
}

INSTANTIATE_TEST_SUITE_P(AnimatedGenerators, SpeedQuestionWindow, testing::Values(kGenerators[0], kGenerators[1]),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

}  // namespace
