#pragma once

#include <signal.h>

#include <cstddef>
#include <vector>

namespace Platform {

// Guards the terminal against the signals that would leave it in the program's mode and that no
// thread can wait for: SIGABRT and the faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE) are raised in the
// thread that caused them. Their handler calls `restore`, which must make async-signal-safe calls
// only, and then ends the process by the same signal, so the shell sees the status it expects.
// It runs on an alternate stack in the thread that made the guard, so a stack overflow there is
// handled too. SIGTSTP is ignored: stopping would hand the shell a raw terminal.
// One may exist at a time; the signals' previous actions come back when it is destroyed.
class TerminalSignalGuard {
public:
    using RestoreFunction = void (*)() noexcept;

    explicit TerminalSignalGuard(RestoreFunction restore);
    ~TerminalSignalGuard();
    TerminalSignalGuard(const TerminalSignalGuard&) = delete;
    TerminalSignalGuard& operator=(const TerminalSignalGuard&) = delete;

private:
    std::vector<std::byte> alternateStack_;
    stack_t previousStack_{};
    std::vector<struct sigaction> previousActions_;
};

}  // namespace Platform
