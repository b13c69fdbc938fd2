#pragma once

#include <signal.h>

#include <cstddef>
#include <utility>
#include <vector>

namespace Platform {

// Guards the terminal against every signal whose default action ends the process
// (SignalsThatEndTheProcess). Their handler removes the pending temporary file, calls `restore`,
// which must make async-signal-safe calls only, and then ends the process by the same signal, so
// the shell sees the status it expects. It runs on an alternate stack in the thread that made the
// guard, so a stack overflow there is handled too. The signals a thread may wait for can be
// blocked and left to that thread; the faults, SIGABRT and the others raised in the thread that
// caused them always reach the handler. SIGTSTP, SIGPIPE and SIGXFSZ are ignored instead
// (IsIgnoredByTheProgram). SIGKILL and SIGSTOP cannot be caught.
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
    std::vector<std::pair<int, struct sigaction>> previousActions_;
};

}  // namespace Platform
