#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/mnemonic/mnemonic_verification.h"
#include "core/program_state.h"
#include "exchange/passwords/password_entry.h"
#include "platform/console/console.h"
#include "support/test_console.h"

// Goal: a paste of 100,000 characters at any prompt that reads typed text is taken in well under
// a second, whatever it holds: the work is in proportion to the keys, with one redraw a burst.
namespace {

namespace Key = Platform::Key;

// Letters, digits and signs in an order with no pattern a password rule looks for.
std::string PastedText(std::size_t length) {
    static constexpr std::string_view kAlphabet = "qmzrtpvkwlnxjhgbQMZRTPVKWLNXJHGB2357#%&!";
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string text;
    while (text.size() < length) {
        const char next = kAlphabet[pick(random)];
        if (text.empty() || text.back() != next) {
            text.push_back(next);
        }
    }
    return text;
}

// Runs `read` on an 80x24 test console that holds the paste and an Enter, all typed ahead.
template <typename Read>
void PasteAndEnter(benchmark::State& state, const std::string& prompt, Read read) {
    const std::string text = PastedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TestConsole console(80, 24);
        Platform::ScopedConsole scoped(console);
        console.Write(prompt);
        console.QueueText(text);
        console.QueueKey(Key::Enter, U'\r');
        state.ResumeTiming();
        read(console);
        if (console.PendingInput() != 0) {
            throw std::runtime_error("The paste was not taken whole.");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// So few different characters make a weak password: the Enter is refused and the entry waits on,
// until the script has run out.
void BM_PasteAtNewPasswordPrompt(benchmark::State& state) {
    PasteAndEnter(state, "Enter password: ", [](TestConsole&) {
        try {
            Program::ReadPasswordWithStrengthBar();
        } catch (const TestConsole::ScriptExhausted&) {
            return;
        }
        throw std::runtime_error("A weak password was taken.");
    });
}
BENCHMARK(BM_PasteAtNewPasswordPrompt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PasteAtPasswordPrompt(benchmark::State& state) {
    PasteAndEnter(state, "Confirm password: ", [](TestConsole&) { Program::ReadPassword(); });
}
BENCHMARK(BM_PasteAtPasswordPrompt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PasteAtLinePrompt(benchmark::State& state) {
    PasteAndEnter(state, "Note (optional): ", [](TestConsole& console) { console.ReadLine(); });
}
BENCHMARK(BM_PasteAtLinePrompt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PasteAtPathPrompt(benchmark::State& state) {
    PasteAndEnter(state, "File path: ", [](TestConsole& console) { console.ReadPath(); });
}
BENCHMARK(BM_PasteAtPathPrompt)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Letters pasted into the verification's word entry: each invalid word is answered on its row
// and the next entry starts, until Escape leaves.
void BM_PasteAtWordEntry(benchmark::State& state) {
    Program::Initialize();
    const std::string text = PastedText(static_cast<std::size_t>(state.range(0)));
    std::string letters;
    for (const char c : text) {
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            letters.push_back(static_cast<char>(c | 0x20));
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        TestConsole console(80, 24);
        Platform::ScopedConsole scoped(console);
        console.QueueKey(Key::D0 + 1, U'1');
        console.QueueText(letters);
        console.QueueKey(Key::Escape, U'\x1b');
        state.ResumeTiming();
        Program::VerifyMnemonicSeed();
        if (console.PendingInput() != 0) {
            throw std::runtime_error("The paste was not taken whole.");
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(letters.size()));
}
BENCHMARK(BM_PasteAtWordEntry)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
