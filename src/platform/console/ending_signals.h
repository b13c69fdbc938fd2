#pragma once

#include <signal.h>

namespace Platform {

// The signals whose default action ends the process (with or without a core dump) and that a
// program can catch, derived from the table of default actions: every signal from 1 to SIGRTMAX
// that the C library leaves to programs, real-time signals included, except those whose default
// action ignores the signal, stops the process or continues it, and SIGKILL. SIGSTOP and SIGKILL
// cannot be caught at all.
sigset_t SignalsThatEndTheProcess();

// Signals the program ignores while it owns the terminal: SIGTSTP, since stopping would hand the
// shell a raw terminal; SIGPIPE and SIGXFSZ, so that a write fails with EPIPE or EFBIG and is
// reported instead of ending the program.
bool IsIgnoredByTheProgram(int signal);

// True for a signal that the kernel raises in the thread that caused it (a fault, a trap, a bad
// system call, abort): no other thread can wait for it, so it is met by a handler.
bool IsRaisedInTheCausingThread(int signal);

// The signals that end the process and are not ignored, without those raised in the causing
// thread: a thread may wait for these with sigwait.
sigset_t SignalsToWaitFor();

}  // namespace Platform
