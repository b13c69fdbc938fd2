#include "platform/image/child_confinement.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

namespace {

// GCC says so with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TAVROLIN_SEARCH_CHILD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVROLIN_SEARCH_CHILD_SANITIZED 1
#endif
#endif

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "The search child's seccomp filter names the system calls of x86-64 and AArch64 only."
#endif

// x32 system calls share x86-64's architecture tag and differ by this bit of the number.
constexpr std::uint32_t kX32SyscallBit = 0x40000000;

// What the allocators (glibc's, the locked pool, the sanitizers') and the C++ runtime may call, and the
// way out.
constexpr std::array kAllowedCalls = {
    __NR_mmap,   __NR_munmap, __NR_mremap, __NR_mprotect, __NR_brk,          __NR_madvise,
    __NR_mlock,  __NR_mlock2, __NR_munlock, __NR_futex,   __NR_rt_sigreturn, __NR_exit,
    __NR_exit_group,
#if defined(TAVROLIN_SEARCH_CHILD_SANITIZED)
    // The sanitizers ask where the signal stack is before every throw and no-return call, and
    // probe whether memory is readable by writing it into a pipe of their own.
    __NR_sigaltstack, __NR_pipe2, __NR_close,
#if defined(__NR_pipe)
    __NR_pipe,
#endif
#endif
};

#if defined(TAVROLIN_SEARCH_CHILD_SANITIZED)
// The sanitizer's probe pipe takes the lowest free descriptors, above 0 to 2.
constexpr std::uint32_t kWritableFrom = 3;
#endif

constexpr std::uint32_t kSyscallNumber = offsetof(seccomp_data, nr);
constexpr std::uint32_t kSyscallArchitecture = offsetof(seccomp_data, arch);
// The kernel takes a file descriptor as an unsigned int: the argument's low 32 bits.
constexpr std::uint32_t kFirstArgument = offsetof(seccomp_data, args[0]) + (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 0 : 4);

constexpr sock_filter Load(std::uint32_t offset) { return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset); }
constexpr sock_filter Return(std::uint32_t action) { return BPF_STMT(BPF_RET | BPF_K, action); }
// Skips the next `skip` instructions unless the accumulator equals value.
constexpr sock_filter SkipUnlessEqual(std::uint32_t value, std::uint8_t skip) {
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, skip);
}

}  // namespace

bool ConfineToReportPipe(int reportFd) {
    constexpr std::uint32_t kKill = SECCOMP_RET_KILL_PROCESS;
    std::array<sock_filter, 11 + 2 * kAllowedCalls.size()> program{};
    std::size_t next = 0;
    program[next++] = Load(kSyscallArchitecture);
    program[next++] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0);
    program[next++] = Return(kKill);
    program[next++] = Load(kSyscallNumber);
    program[next++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kX32SyscallBit, 0, 1);
    program[next++] = Return(kKill);
    for (const long call : kAllowedCalls) {
        program[next++] = SkipUnlessEqual(static_cast<std::uint32_t>(call), 1);
        program[next++] = Return(SECCOMP_RET_ALLOW);
    }
    program[next++] = SkipUnlessEqual(__NR_write, 3);
    program[next++] = Load(kFirstArgument);
#if defined(TAVROLIN_SEARCH_CHILD_SANITIZED)
    program[next++] = BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, kWritableFrom, 0, 1);
    static_cast<void>(reportFd);
#else
    program[next++] = SkipUnlessEqual(static_cast<std::uint32_t>(reportFd), 1);
#endif
    program[next++] = Return(SECCOMP_RET_ALLOW);
    program[next++] = Return(kKill);
    const sock_fprog filter{static_cast<unsigned short>(next), program.data()};
    // Without it an unprivileged process may not install a filter; it also keeps any exec from
    // gaining privileges, which the filter forbids anyway.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return false;
    }
    return ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

}  // namespace Platform
