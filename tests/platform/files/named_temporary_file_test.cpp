#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/file_replace.h"
#include "platform/console/terminal_signal_guard.h"
#include "support/child_process.h"
#include "support/scratch_folder.h"
#include "support/seccomp_filter.h"

// Where the file system cannot make unnamed files, a replace writes a named temporary file: it
// is gone again on every way out, a failure and a signal that ends the process included.
namespace {

// What the flush does in the child: succeed, fail, or raise SIGSYS right there, as a signal that
// arrives while the file is being flushed.
enum class Flush { Succeeds, Fails, IsInterruptedBySignal };

// Makes every open for an unnamed file fail as on a file system without them, and the flush do
// as told. Only this child is filtered.
bool FilterSystemCalls(Flush flush) {
    const std::uint32_t flushAction = flush == Flush::Succeeds ? SECCOMP_RET_ALLOW
                                      : flush == Flush::Fails  ? SECCOMP_RET_ERRNO | EIO
                                                               : SECCOMP_RET_TRAP;
    std::vector<sock_filter> program = FilterStart();
    program.insert(program.end(), {
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fsync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, flushAction),
    });
    const std::vector<sock_filter> refusal = RefuseUnnamedFiles();
    program.insert(program.end(), refusal.begin(), refusal.end());
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

void NoRestore() noexcept {}

struct Case {
    Flush flush;
    std::string content;  // of the target afterwards
    std::string error;    // "" when the replace succeeds
    int signal;           // that ends the child, or 0
};

TEST(NamedTemporaryFile, IsGoneOnEveryWayOut) {
    if (kFilterArchitecture == 0) {
        GTEST_SKIP() << "the system call filter is written for x86-64 and AArch64 only";
    }
    const std::string old = "Date: 01/02/2023 04:05:06\r\nNote: old\r\n";
    const std::string replacement = "Date: 03/04/2024 05:06:07\r\nNote: new\r\n";
    const Case cases[] = {
        {Flush::Succeeds, replacement, "", 0},
        {Flush::Fails, old, "Input/output error", 0},
        {Flush::IsInterruptedBySignal, old, "", SIGSYS},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string target = folder / "wallet.txt";
        WriteFileBytes(target, old);
        const ChildResult child = RunInChild([&] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // The program's signal path, which removes the temporary file in flight.
            Platform::TerminalSignalGuard guard(NoRestore);
            if (!FilterSystemCalls(c.flush)) {
                return std::string("the filter cannot be installed");
            }
            try {
                Platform::ReplaceFile(
                    target, std::span(reinterpret_cast<const std::uint8_t*>(replacement.data()), replacement.size()));
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
            return std::string();
        });
        const int status = child.status;
        if (c.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
            EXPECT_EQ(child.output, c.error.empty() ? "" : "Cannot write '" + target + "': " + c.error);
        }
        EXPECT_EQ(ReadFileBytes(target), c.content);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.txt"}) << "no temporary file is left";
    }
}

}  // namespace
