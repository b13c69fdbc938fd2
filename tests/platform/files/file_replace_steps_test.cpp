#include "platform/files/file_replace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/console/terminal_signal_guard.h"
#include "platform/errors.h"
#include "platform/files/pending_temporary_file.h"
#include "support/held_system_calls.h"
#include "support/scratch_folder.h"

// A replace stopped at each of its system calls: by SIGKILL, which nothing can catch, or by an
// ending signal, whose clean-up runs beside the writing thread. What is left is the old file or
// the new one and no other name, but for the hidden name of a replace between its link and its
// rename, and for the named temporary file where the file system cannot make unnamed ones.
namespace {

const std::string kOld = "Date: 01/02/2023 04:05:06\r\nNote: old\r\n";
const std::string kNew = "Date: 03/04/2024 05:06:07\r\nNote: new\r\n";

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool IsRename(const HeldCall& call) {
#ifdef SYS_rename
    if (call.number == SYS_rename) {
        return true;
    }
#endif
    return call.number == SYS_renameat || call.number == SYS_renameat2;
}

bool IsLink(const HeldCall& call) { return call.number == SYS_linkat; }

// An open that creates a file: the named temporary file where there are no unnamed ones.
bool IsCreatingOpen(const HeldCall& call) {
    return call.number == SYS_openat && (call.arguments[2] & O_CREAT) != 0;
}

struct Road {
    std::string description;
    HeldChild::UnnamedFiles unnamed;
    bool replace;  // a file of the name is there before
};

// What the calls let through so far have done.
struct Progress {
    bool linked = false;
    bool createdNamed = false;
    bool renamed = false;
    int calls = 0;

    void Add(const HeldCall& call) {
        linked = linked || IsLink(call);
        createdNamed = createdNamed || IsCreatingOpen(call);
        renamed = renamed || IsRename(call);
        ++calls;
    }
};

// The folder after a SIGKILL before the call that follows progress: the target holds the new
// content once it was named or renamed, else the old one; a hidden name stands only from its
// making to its rename, and for an unnamed file only in a replace.
void ExpectLeftAfter(const ScratchFolder& folder, const Road& road, const Progress& progress) {
    const bool unnamed = road.unnamed == HeldChild::UnnamedFiles::Allowed;
    const bool named = progress.renamed || (unnamed && !road.replace && progress.linked);
    const bool hidden = !progress.renamed && (unnamed ? road.replace && progress.linked : progress.createdNamed);
    const std::string where = road.description + ", killed after " + std::to_string(progress.calls) + " calls";

    std::vector<std::string> expected;
    std::optional<std::string> hiddenName;
    for (const std::string& entry : folder.Entries()) {
        if (entry.rfind(".export-", 0) == 0 && entry.size() == 8 + 12) {
            hiddenName = entry;
        }
    }
    if (hidden) {
        ASSERT_TRUE(hiddenName) << where << ": the hidden file is missing";
        expected.push_back(*hiddenName);
        if (unnamed) {
            EXPECT_EQ(ReadFileBytes(folder / *hiddenName), kNew) << where;
        }
    }
    if (named || road.replace) {
        expected.push_back("wallet.txt");
        EXPECT_EQ(ReadFileBytes(folder / "wallet.txt"), named ? kNew : kOld) << where;
    }
    EXPECT_EQ(folder.Entries(), expected) << where;
}

TEST(FileReplaceSteps, ASigkillAtEachStepLeavesTheOldFileOrTheNewOneAndNoOtherName) {
    const Road roads[] = {
        {"a new file", HeldChild::UnnamedFiles::Allowed, false},
        {"a replace", HeldChild::UnnamedFiles::Allowed, true},
        {"a new file without unnamed files", HeldChild::UnnamedFiles::Refused, false},
        {"a replace without unnamed files", HeldChild::UnnamedFiles::Refused, true},
    };
    for (const Road& road : roads) {
        for (int step = 0;; ++step) {
            ScratchFolder folder;
            const std::string target = folder / "wallet.txt";
            if (road.replace) {
                WriteFileBytes(target, kOld);
            }
            HeldChild child(FileSystemCalls(), road.unnamed, [&](const std::function<bool()>& hold) {
                if (hold()) {
                    Platform::ReplaceFile(target, Bytes(kNew));
                }
            });
            if (!child.Held()) {
                GTEST_SKIP() << "the kernel refuses to hold system calls (seccomp user notification)";
            }
            // The calls before the step go on; the child dies at the entry of the step's call.
            Progress progress;
            std::vector<int> numbers;
            bool killed = false;
            while (const std::optional<HeldCall> call = child.Next()) {
                if (progress.calls == step) {
                    child.Kill(SIGKILL);
                    killed = true;
                    break;
                }
                progress.Add(*call);
                numbers.push_back(call->number);
                child.Continue(*call);
            }
            const int status = child.Wait();
            ExpectLeftAfter(folder, road, progress);
            if (!killed) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << road.description << ": " << status;
                EXPECT_EQ(FileMode(target), 0600u) << road.description;
                if (road.unnamed == HeldChild::UnnamedFiles::Allowed && !road.replace) {
                    EXPECT_TRUE(progress.linked && !progress.renamed)
                        << "a new file is linked straight to its name";
                }
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << road.description << ": " << status;
        }
    }
}

TEST(FileReplaceSteps, AnEndingSignalAsTheHiddenNameIsMadeOrRenamedLeavesNoOtherName) {
    struct Case {
        std::string description;
        HeldChild::UnnamedFiles unnamed;
        bool (*heldAt)(const HeldCall&);
    };
    const Case cases[] = {
        {"at the link of the unnamed file", HeldChild::UnnamedFiles::Allowed, IsLink},
        {"at the rename of the linked file", HeldChild::UnnamedFiles::Allowed, IsRename},
        {"at the open of a named temporary file", HeldChild::UnnamedFiles::Refused, IsCreatingOpen},
        {"at the rename of a named temporary file", HeldChild::UnnamedFiles::Refused, IsRename},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string target = folder / "wallet.txt";
        WriteFileBytes(target, kOld);
        HeldChild child(FileSystemCalls(), c.unnamed, [&](const std::function<bool()>& hold) {
            // The signal path as the program has it: a thread that waits for the ending signal,
            // cleans up, and then the process ends (here, by the parent's SIGKILL). Its write
            // to no file tells the parent that the clean-up has returned. It is made after the
            // hold, so that its calls are held too.
            if (!hold()) {
                return;
            }
            sigset_t ending;
            sigemptyset(&ending);
            sigaddset(&ending, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &ending, nullptr);
            std::thread([ending] {
                int signal = 0;
                sigwait(&ending, &signal);
                Platform::RemovePendingTemporaryFile();
                [[maybe_unused]] const ssize_t marker = ::write(-1, "", 0);
                for (;;) {
                    ::pause();
                }
            }).detach();
            // Whatever the write ends in, the process lives on until the signal path ends it.
            try {
                Platform::ReplaceFile(target, Bytes(kNew));
            } catch (const Program::IoError&) {
            }
            for (;;) {
                ::pause();
            }
        });
        if (!child.Held()) {
            GTEST_SKIP() << "the kernel refuses to hold system calls (seccomp user notification)";
        }
        const auto writing = [&](const HeldCall& call) { return call.thread == child.Pid(); };

        std::optional<HeldCall> held;
        while (const std::optional<HeldCall> call = child.Next()) {
            if (writing(*call) && c.heldAt(*call)) {
                held = call;
                break;
            }
            child.Continue(*call);
        }
        ASSERT_TRUE(held) << c.description << ": the write never got there";
        child.Kill(SIGTERM);
        // Once the clean-up has returned, the writing thread goes on up to its next call, as it
        // would until the process is gone. A clean-up that waits for the held call gets it.
        bool cleanedUp = false;
        for (;;) {
            const std::optional<HeldCall> call = child.Next(300);
            if (!call) {
                if (cleanedUp || !held) {
                    break;
                }
                child.Continue(*held);
                held.reset();
                continue;
            }
            if (!writing(*call)) {
                if (call->number == SYS_write) {
                    cleanedUp = true;
                    if (held) {
                        child.Continue(*held);
                        held.reset();
                    }
                } else {
                    child.Continue(*call);
                }
                continue;
            }
            if (cleanedUp) {
                break;
            }
            child.Continue(*call);
        }
        child.Kill(SIGKILL);
        child.Wait();
        EXPECT_TRUE(cleanedUp) << c.description << ": the clean-up never returned";
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.txt"}) << c.description;
        const std::string content = ReadFileBytes(target);
        EXPECT_TRUE(content == kOld || content == kNew) << c.description << ": " << content;
    }
}

// A new export takes a name that nothing held; a file that takes it while the export is written
// is kept, and the export is refused instead of replacing a file nobody was asked about.
TEST(FileReplaceSteps, ANameTakenWhileANewExportIsWrittenIsKept) {
    struct Case {
        std::string description;
        HeldChild::UnnamedFiles unnamed;
        bool (*namedAt)(const HeldCall&);
    };
    const Case cases[] = {
        {"an unnamed file", HeldChild::UnnamedFiles::Allowed, IsLink},
        {"a named temporary file", HeldChild::UnnamedFiles::Refused, IsRename},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string target = folder / "wallet.txt";
        HeldChild child(FileSystemCalls(), c.unnamed, [&](const std::function<bool()>& hold) {
            if (!hold()) {
                return;
            }
            try {
                Platform::ReplaceFile(target, Bytes(kNew));
            } catch (const Program::IoError& error) {
                ::_exit(error.what() == "Cannot create '" + target + "': File exists" ? 0 : 1);
            }
            ::_exit(2);
        });
        if (!child.Held()) {
            GTEST_SKIP() << "the kernel refuses to hold system calls (seccomp user notification)";
        }
        bool taken = false;
        while (const std::optional<HeldCall> call = child.Next()) {
            if (!taken && c.namedAt(*call)) {
                WriteFileBytes(target, kOld);
                taken = true;
            }
            child.Continue(*call);
        }
        const int status = child.Wait();
        ASSERT_TRUE(taken) << c.description << ": the file was never named";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.description << ": status " << status;
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.txt"}) << c.description;
        EXPECT_EQ(ReadFileBytes(target), kOld) << c.description;
    }
}

void NoRestore() noexcept {}

// A fault or SIGABRT is handled in the thread that has it, which may be the writing thread in the
// middle of its link: the clean-up there cannot wait for that link, and the process still ends
// by the signal, with no hidden name left.
TEST(FileReplaceSteps, AnEndingSignalHandledInTheWritingThreadEndsItThere) {
    ScratchFolder folder;
    const std::string target = folder / "wallet.txt";
    WriteFileBytes(target, kOld);
    HeldChild child(FileSystemCalls(), HeldChild::UnnamedFiles::Allowed, [&](const std::function<bool()>& hold) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const Platform::TerminalSignalGuard guard(NoRestore);
        if (hold()) {
            Platform::ReplaceFile(target, Bytes(kNew));
        }
    });
    if (!child.Held()) {
        GTEST_SKIP() << "the kernel refuses to hold system calls (seccomp user notification)";
    }
    std::optional<HeldCall> link;
    while (const std::optional<HeldCall> call = child.Next()) {
        if (IsLink(*call)) {
            link = call;
            break;
        }
        child.Continue(*call);
    }
    ASSERT_TRUE(link) << "the write never reached its link";
    child.Kill(SIGBUS);
    // The child gets two seconds to end by the signal; then it counts as hung.
    while (const std::optional<HeldCall> call = child.Next(2000)) {
        child.Continue(*call);
    }
    child.Kill(SIGKILL);
    const int status = child.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) << "status " << status;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.txt"});
    EXPECT_EQ(ReadFileBytes(target), kOld);
}

}  // namespace
