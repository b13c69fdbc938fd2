#include "platform/console/terminal_signal_guard.h"

#include <array>
#include <atomic>

namespace Platform {

namespace {

// Ignored first, then the signals that end the process.
constexpr std::array<int, 6> kSignals = {SIGTSTP, SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Well above the minimum signal stack (a few KiB, more with wide vector registers) for the
// handler and the restore it calls.
constexpr std::size_t kAlternateStackSize = 64 * 1024;

std::atomic<TerminalSignalGuard::RestoreFunction> restoreTerminal{nullptr};
static_assert(std::atomic<TerminalSignalGuard::RestoreFunction>::is_always_lock_free);

void RestoreAndDie(int signal) {
    if (const auto restore = restoreTerminal.load()) {
        restore();
    }
    // SA_RESETHAND has put back the default action. The signal stays blocked while the handler
    // runs, so this one is delivered as it returns and ends the process; a fault would only recur.
    ::raise(signal);
}

}  // namespace

TerminalSignalGuard::TerminalSignalGuard(RestoreFunction restore)
    : alternateStack_(kAlternateStackSize), previousActions_(kSignals.size()) {
    restoreTerminal = restore;
    stack_t stack{};
    stack.ss_sp = alternateStack_.data();
    stack.ss_size = alternateStack_.size();
    ::sigaltstack(&stack, &previousStack_);

    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(kSignals[0], &ignore, &previousActions_[0]);

    struct sigaction die{};
    die.sa_handler = RestoreAndDie;
    die.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&die.sa_mask);
    for (std::size_t i = 1; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &die, &previousActions_[i]);
    }
}

TerminalSignalGuard::~TerminalSignalGuard() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &previousActions_[i], nullptr);
    }
    ::sigaltstack(&previousStack_, nullptr);
    restoreTerminal = nullptr;
}

}  // namespace Platform
