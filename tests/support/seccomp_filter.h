#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

// Pieces of the system call filters that tests put on their children.

// The architecture the filters are written for; 0 where they are written for none, and a test
// that needs one skips.
#if defined(__x86_64__)
constexpr std::uint32_t kFilterArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kFilterArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kFilterArchitecture = 0;
#endif

// The start of every filter: a call of another architecture is let through, and the call's number
// is loaded for the tests that follow.
inline std::vector<sock_filter> FilterStart() {
    return {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kFilterArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
}

// An open of an unnamed file (O_TMPFILE) fails with EOPNOTSUPP, as on a file system without them;
// every other call goes on to the tests that follow, with its number loaded again.
inline std::vector<sock_filter> RefuseUnnamedFiles() {
    return {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
}
