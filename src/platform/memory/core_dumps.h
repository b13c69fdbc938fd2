#pragma once

namespace Platform {

// Keeps the process's memory, and with it every secret, out of core dumps and away from other
// processes of the same user: the core size limit becomes 0 and the process is marked not
// dumpable (which also keeps ptrace and /proc/PID/mem to privileged readers). Call first thing
// in main, before anything secret exists. Failures are ignored: the program runs on regardless.
void ForbidCoreDumps() noexcept;

}  // namespace Platform
