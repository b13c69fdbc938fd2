/*
 * Checks a guard that, while it lives, runs a restore callback when a signal is about to end the
 * process and then lets that same signal end it. Each death test builds the guard inside the
 * child, so the parent's signal actions never change. The child must die of the expected signal
 * after printing the callback's line on stderr. The faults are real: abort, a write to a page with
 * no access, a stack overflow, a trapped floating-point division, a trap instruction and a raised
 * SIGBUS. Every signal in Platform::SignalsThatEndTheProcess is also sent with kill. Other tests
 * check that the earlier actions come back once the guard ends, and that SIGPIPE, SIGXFSZ and
 * SIGTSTP are ignored while it lives.
 */
#include "platform/console/terminal_signal_guard.h"

#include "platform/console/ending_signals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdlib>

namespace {

using Platform::TerminalSignalGuard;

// Restore callback handed to the guard. It makes only a write(2) call, which is async-signal-safe,
// so it can run inside a signal handler. The death tests match its text in the child's stderr.
void ReportRestore() noexcept {
    // sizeof counts the terminating NUL, so one less writes just the text and its newline.
    constexpr char kMessage[] = "terminal restored\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
}

// Never reached: the stack runs out long before.
volatile int recursionLimit = -1;

// Each level keeps a 1 KiB volatile frame and uses frame[0] after the call returns, so the call
// cannot become a loop. noinline keeps every level a real stack frame, and the volatile limit
// keeps the recursion from being proven endless.
[[gnu::noinline]] int Recurse(int depth) {
    if (depth == recursionLimit) {
        return 0;
    }
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}

// A page that may be neither read nor written. The faults are made without undefined behaviour
// (no null pointer, no integer division by zero), so that a sanitized build meets them too.
volatile char* InaccessiblePage() {
    // PROT_NONE makes any read or write of the page fault with SIGSEGV. When the mapping fails,
    // null is returned.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return page == MAP_FAILED ? nullptr : static_cast<volatile char*>(page);
}

// One parameter of the fault suite: name becomes the test's suffix through the instantiation's
// name generator, signal is the one the child must die of, and fault raises it.
struct FatalCase {
    const char* name;
    int signal;
    void (*fault)();
};

class SignalGuardDeathTest : public testing::TestWithParam<FatalCase> {
protected:
    // With the threadsafe style, the death-test child re-executes the test binary. The guard's
    // handlers are then installed in a fresh process rather than in a fork of a process that may
    // have threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Real faults where the processor raises them, so the handler meets them as they happen.
TEST_P(SignalGuardDeathTest, RestoresThenDiesOfTheSameSignal) {
    const FatalCase& c = GetParam();
    EXPECT_EXIT(
        {
            TerminalSignalGuard guard(ReportRestore);
            c.fault();
        },
        testing::KilledBySignal(c.signal), "terminal restored");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignalGuardDeathTest,
    testing::Values(
        FatalCase{"Abort", SIGABRT, [] { std::abort(); }},
        FatalCase{"WriteToAnInaccessiblePage", SIGSEGV, [] { *InaccessiblePage() = 1; }},
        FatalCase{"StackOverflow", SIGSEGV, [] { std::exit(Recurse(0)); }},
        FatalCase{"TrappedDivisionByZero", SIGFPE,
                  [] {
                      // feenableexcept, a glibc extension, unmasks division by zero so that the
                      // floating division traps with SIGFPE instead of giving infinity. volatile
                      // keeps the division from being folded at compile time.
                      feenableexcept(FE_DIVBYZERO);
                      volatile double zero = 0;
                      std::exit(static_cast<int>(1.0 / zero));
                  }},
        FatalCase{"IllegalInstruction", SIGILL, [] { __builtin_trap(); }},
        FatalCase{"BusErrorSent", SIGBUS, [] { std::raise(SIGBUS); }}),
    [](const testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

using SignalGuardLifetimeDeathTest = SignalGuardDeathTest;

// The guard is destroyed before abort, so SIGABRT meets the previous action again: the child dies
// of it without the restore line.
TEST_F(SignalGuardLifetimeDeathTest, PreviousActionsComeBackWhenItEnds) {
    EXPECT_EXIT(
        {
            { TerminalSignalGuard guard(ReportRestore); }
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), testing::Not(testing::HasSubstr("terminal restored")));
}

// Also the signals sent from outside, which a thread could wait for when they are blocked.
TEST_F(SignalGuardLifetimeDeathTest, EverySignalThatEndsTheProcessRestoresFirst) {
    const sigset_t ending = Platform::SignalsThatEndTheProcess();
    // Signals 1 through SIGRTMAX are tried one at a time. Those outside the ending set are
    // skipped, and so are those the program ignores, since an ignored signal would not end the
    // child.
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (sigismember(&ending, signal) != 1 || Platform::IsIgnoredByTheProgram(signal)) {
            continue;
        }
        // pause keeps the child from leaving the block before the signal sent to itself is
        // delivered. On failure the message names the signal by number and abbreviation.
        EXPECT_EXIT(
            {
                TerminalSignalGuard guard(ReportRestore);
                ::kill(::getpid(), signal);
                ::pause();
            },
            testing::KilledBySignal(signal), "terminal restored")
            << "signal " << signal << " (" << sigabbrev_np(signal) << ")";
    }
}

// The guard sets SIGPIPE to SIG_IGN, so a write to a pipe whose read end is closed returns -1 with
// EPIPE rather than killing the test process.
TEST(SignalGuard, BrokenPipesAndTooLargeFilesFailTheWriteInsteadOfEndingTheProcess) {
    TerminalSignalGuard guard(ReportRestore);
    for (int signal : {SIGPIPE, SIGXFSZ}) {
        struct sigaction action{};
        ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_IGN) << sigabbrev_np(signal);
    }
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

TEST(SignalGuard, IgnoresStopFromTheKeyboardWhileItLives) {
    // SIGTSTP, the stop typed from the keyboard, is set to SIG_IGN for as long as the guard lives.
    TerminalSignalGuard guard(ReportRestore);
    struct sigaction action{};
    ASSERT_EQ(::sigaction(SIGTSTP, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}

}  // namespace
