#include "platform/console/ending_signals.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

enum class Outcome { Ended, Stopped, WentOn };

// What the kernel does with the signal at its default action, seen on a child that raises it.
Outcome DefaultOutcome(int signal) {
    const pid_t child = ::fork();
    if (child == 0) {
        // No core file from the signals whose default dumps one.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::prctl(PR_SET_DUMPABLE, 0);
        struct sigaction action{};
        action.sa_handler = SIG_DFL;
        ::sigaction(signal, &action, nullptr);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        ::sigprocmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return Outcome::Stopped;
    }
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), signal);
        return Outcome::Ended;
    }
    return Outcome::WentOn;
}

bool UsableByPrograms(int signal) {
    struct sigaction current{};
    return ::sigaction(signal, nullptr, &current) == 0;
}

// Checked against the kernel itself: every signal a program may use ends a child at its default
// action exactly when it is in the set, SIGKILL aside, which no program can catch.
TEST(EndingSignals, AreExactlyTheCatchableSignalsWhoseDefaultEndsTheProcess) {
    const sigset_t ending = Platform::SignalsThatEndTheProcess();
    int count = 0;
    for (int signal = 1; signal <= SIGRTMAX; ++signal) {
        if (!UsableByPrograms(signal) || signal == SIGKILL || signal == SIGSTOP) {
            EXPECT_NE(sigismember(&ending, signal), 1) << "signal " << signal;
            continue;
        }
        const bool ends = DefaultOutcome(signal) == Outcome::Ended;
        EXPECT_EQ(sigismember(&ending, signal) == 1, ends) << "signal " << signal << " (" << sigabbrev_np(signal) << ")";
        count += ends ? 1 : 0;
    }
    // The standard ones and the real-time ones: far more than the few named ever were.
    EXPECT_GE(count, 50);
    for (int signal : {SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSYS, SIGTRAP,
                       SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMAX}) {
        EXPECT_EQ(sigismember(&ending, signal), 1) << sigabbrev_np(signal);
    }
}

TEST(EndingSignals, AThreadWaitsForAllButTheIgnoredAndThoseRaisedWhereTheyHappen) {
    const sigset_t waited = Platform::SignalsToWaitFor();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPWR, SIGRTMIN, SIGRTMAX}) {
        EXPECT_EQ(sigismember(&waited, signal), 1) << sigabbrev_np(signal);
    }
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT, SIGPIPE, SIGXFSZ, SIGWINCH, SIGTSTP,
                       SIGKILL, SIGSTOP, SIGCHLD}) {
        EXPECT_NE(sigismember(&waited, signal), 1) << sigabbrev_np(signal);
    }
}

}  // namespace
