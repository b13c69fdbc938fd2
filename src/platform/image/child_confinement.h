#pragma once

namespace Platform {

// Confines the calling process, for good, to what a search child needs once it holds the image:
// write(2) to reportFd, the memory calls (mmap, munmap, mremap, mprotect, brk, madvise, mlock,
// munlock, futex), exit and rt_sigreturn. Any other system call, or one made through another
// architecture's calling convention, kills the whole process at once (SIGSYS), so that a fault in
// a decoder can neither open, write nor send anything. Under the address sanitizer, whose runtime
// asks for its signal stack and probes memory through a pipe of its own, sigaltstack, pipe, pipe2
// and close are allowed too, and write(2) to any descriptor above 2: the caller closes every
// descriptor but 0 to 2 (/dev/null) and reportFd first. Returns false when the kernel refused the
// filter; the process is then not confined and must not go on.
bool ConfineToReportPipe(int reportFd);

}  // namespace Platform
