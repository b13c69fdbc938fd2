#include "platform/console/terminal_signal_guard.h"

#include <atomic>

#include "platform/console/ending_signals.h"
#include "platform/files/pending_temporary_file.h"

namespace Platform {

namespace {

// Well above the minimum signal stack (a few KiB, more with wide vector registers) for the
// handler and the restore it calls.
constexpr std::size_t kAlternateStackSize = 64 * 1024;

std::atomic<TerminalSignalGuard::RestoreFunction> restoreTerminal{nullptr};
static_assert(std::atomic<TerminalSignalGuard::RestoreFunction>::is_always_lock_free);

void RestoreAndDie(int signal) {
    RemovePendingTemporaryFile();
    if (const auto restore = restoreTerminal.load()) {
        restore();
    }
    // SA_RESETHAND has put back the default action. The signal stays blocked while the handler
    // runs, so this one is delivered as it returns and ends the process; a fault would only recur.
    ::raise(signal);
}

}  // namespace

TerminalSignalGuard::TerminalSignalGuard(RestoreFunction restore) : alternateStack_(kAlternateStackSize) {
    restoreTerminal = restore;
    stack_t stack{};
    stack.ss_sp = alternateStack_.data();
    stack.ss_size = alternateStack_.size();
    ::sigaltstack(&stack, &previousStack_);

    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    struct sigaction die{};
    die.sa_handler = RestoreAndDie;
    die.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&die.sa_mask);

    const sigset_t ending = SignalsThatEndTheProcess();
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        const bool ignored = IsIgnoredByTheProgram(signal);
        if (ignored || sigismember(&ending, signal) == 1) {
            struct sigaction previous{};
            if (::sigaction(signal, ignored ? &ignore : &die, &previous) == 0) {
                previousActions_.emplace_back(signal, previous);
            }
        }
    }
}

TerminalSignalGuard::~TerminalSignalGuard() {
    for (const auto& [signal, previous] : previousActions_) {
        ::sigaction(signal, &previous, nullptr);
    }
    ::sigaltstack(&previousStack_, nullptr);
    restoreTerminal = nullptr;
}

}  // namespace Platform
