#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// A forked child that confines itself, before it runs its work, to what the image search child
// may do: read and write its pipe, take and give back memory, and exit. Any other system call
// ends it at once; it reports which one first.

#if defined(__x86_64__)
constexpr std::uint32_t kConfinedArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kConfinedArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kConfinedArchitecture = 0;
#endif

// The memory system calls a confined child may make.
inline std::vector<int> MemorySystemCalls() {
    return {SYS_mmap, SYS_munmap, SYS_mremap, SYS_brk, SYS_madvise, SYS_mprotect, SYS_mlock, SYS_munlock};
}

// How the confined child ended and what it wrote: its work's report, or "system call N" when it
// made a call outside its confinement.
struct ConfinedResult {
    int status = 0;  // as waitpid gives it
    std::string output;
};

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
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kConfinedArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Reading and writing: the pipe's descriptor only.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_read, 2, 0));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_write, 1, 0));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JA | BPF_K, 4, 0, 0));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(fd), 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP));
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
// returned. The child ends by SIGALRM after the given seconds, so a hang cannot outlast the test.
inline ConfinedResult RunConfined(const std::function<std::string()>& work, unsigned seconds = 10) {
    ConfinedResult result;
    int ends[2];
    if (::pipe(ends) != 0) {
        result.output = "no pipe";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(seconds);
        // The first exception a process throws sets up the unwinder once (pthread_once, which
        // ends in a futex call): done here, before the confinement, as the search child must.
        try {
            throw 0;
        } catch (int) {
        }
        ConfinedChildDetail::reportFd = ends[1];
        struct sigaction refused {};
        refused.sa_sigaction = ConfinedChildDetail::OnRefusedCall;
        refused.sa_flags = SA_SIGINFO;
        ::sigaction(SIGSYS, &refused, nullptr);
        if (!ConfinedChildDetail::Confine(ends[1])) {
            ::_exit(2);
        }
        const std::string output = work();
        [[maybe_unused]] const ssize_t written = ::write(ends[1], output.data(), output.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    char buffer[512];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    ::waitpid(child, &result.status, 0);
    return result;
}
