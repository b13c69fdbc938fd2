#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/seccomp_filter.h"

// A forked child that confines itself, before it runs its work, to what the image search child
// may do: read and write its pipe, take and give back memory, and exit. Any other system call
// ends it at once; it reports which one first.

// The sanitizers' runtime makes system calls of its own (a pipe to probe memory when an exception
// is thrown, its signal stack taken down at the end): there, confinement cannot be tested.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kConfinementTestable = false;
#else
constexpr bool kConfinementTestable = kFilterArchitecture != 0;
#endif

// The memory system calls a confined child may make.
inline std::vector<int> MemorySystemCalls() {
    return {SYS_mmap, SYS_munmap, SYS_mremap, SYS_brk, SYS_madvise, SYS_mprotect, SYS_mlock, SYS_munlock};
}

namespace ConfinedChildDetail {

inline int reportFd = -1;

// The refused call is named through the pipe, and the child ends: both are allowed.
inline void OnRefusedCall(int, siginfo_t* info, void*) {
    char text[32] = "system call ";
    std::size_t length = 12;
    char digits[12];
    std::size_t count = 0;
    for (unsigned number = static_cast<unsigned>(info->si_syscall); count == 0 || number != 0; number /= 10) {
        digits[count++] = static_cast<char>('0' + number % 10);
    }
    while (count > 0) {
        text[length++] = digits[--count];
    }
    [[maybe_unused]] const ssize_t written = ::write(reportFd, text, length);
    ::_exit(3);
}

inline bool Confine(int fd) {
    std::vector<sock_filter> program = FilterStart();
    program.insert(program.end(), {
        // Reading and writing: the pipe's descriptor only.
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_read, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JA | BPF_K, 4, 0, 0),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(fd), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    });
    std::vector<int> allowed = MemorySystemCalls();
    allowed.insert(allowed.end(), {SYS_exit, SYS_exit_group});
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        const auto toAllow = static_cast<std::uint8_t>(allowed.size() - i);
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(allowed[i]), toAllow, 0));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace ConfinedChildDetail

// Runs work in a fork of the test, confined as above from its first step on, and returns what it
// returned, or "system call N" for a call outside the confinement. The child ends by SIGALRM
// after 10 seconds, so a hang cannot outlast the test.
inline ChildResult RunConfined(const std::function<std::string()>& work) {
    return RunInChild([&work](int reportFd) {
        // The first exception a process throws sets up the unwinder once (pthread_once, which
        // ends in a futex call): done here, before the confinement, as the search child must.
        try {
            throw 0;
        } catch (int) {
        }
        ConfinedChildDetail::reportFd = reportFd;
        struct sigaction refused {};
        refused.sa_sigaction = ConfinedChildDetail::OnRefusedCall;
        refused.sa_flags = SA_SIGINFO;
        ::sigaction(SIGSYS, &refused, nullptr);
        if (!ConfinedChildDetail::Confine(reportFd)) {
            ::_exit(2);
        }
        return work();
    });
}
