/*
 * Builds signal sets from the table of default actions rather than a fixed list.
 * SignalsThatEndTheProcess scans 1 to SIGRTMAX and keeps each signal whose default ends the
 * process and that sigaction accepts. SignalsToWaitFor then removes the ones the program ignores
 * and those raised in the faulting thread. Both query the C library again at each call.
 */
#include "platform/console/ending_signals.h"

namespace Platform {

namespace {

enum class DefaultAction { EndProcess, Ignore, Stop, Continue };

// The table of default actions, by its exceptions: every other signal ends the process.
DefaultAction DefaultActionOf(int signal) {
    switch (signal) {
        case SIGCHLD:
        case SIGURG:
        case SIGWINCH:
            return DefaultAction::Ignore;
        case SIGCONT:
            return DefaultAction::Continue;
        case SIGSTOP:
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
            return DefaultAction::Stop;
        default:
            return DefaultAction::EndProcess;
    }
}

// The C library keeps the first few real-time signals for its threads and refuses them.
bool LeftToPrograms(int signal) {
    struct sigaction current{};
    // Passing no new action only reads the current one, so this check changes no disposition; a
    // failure marks the signal as refused.
    return ::sigaction(signal, nullptr, &current) == 0;
}

}  // namespace

sigset_t SignalsThatEndTheProcess() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        // SIGKILL is left out by hand: its default ends the process, but it cannot be caught.
        if (signal != SIGKILL && DefaultActionOf(signal) == DefaultAction::EndProcess && LeftToPrograms(signal)) {
            sigaddset(&set, signal);
        }
    }
    return set;
}

bool IsIgnoredByTheProgram(int signal) { return signal == SIGTSTP || signal == SIGPIPE || signal == SIGXFSZ; }

bool IsRaisedInTheCausingThread(int signal) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
        case SIGILL:
        case SIGFPE:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT:
            return true;
        default:
            return false;
    }
}

sigset_t SignalsToWaitFor() {
    sigset_t set = SignalsThatEndTheProcess();
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (IsIgnoredByTheProgram(signal) || IsRaisedInTheCausingThread(signal)) {
            sigdelset(&set, signal);
        }
    }
    return set;
}

}  // namespace Platform
