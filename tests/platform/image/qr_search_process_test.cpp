#include "platform/image/qr_search_process.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/files/file_descriptor.h"
#include "support/qr_search_outcomes.h"
#include "support/scratch_folder.h"
#include "support/secure_values.h"

namespace {

using Platform::QrSearchEnd;
using Platform::QrSearchLimits;
using Platform::SecureString;
using TestData::Ended;
using TestData::Found;
using Search = std::optional<SecureString>;
using namespace std::chrono_literals;

const QrSearchLimits kAmpleTime{10'000ms, {}};

TEST(SearchInChildProcess, BringsBackWhatTheChildFoundOrRaised) {
    EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(SecureString("abandon about")); }, kAmpleTime),
              Found("abandon about"));
    EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(SecureString("")); }, kAmpleTime), Found(""));
    EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(); }, kAmpleTime), Ended(QrSearchEnd::NothingFound));
    try {
        Platform::SearchInChildProcess([]() -> Search { throw Program::FormatError("Not an image."); }, kAmpleTime);
        ADD_FAILURE() << "the format error is raised again";
    } catch (const Program::FormatError& error) {
        EXPECT_STREQ(error.what(), "Not an image.");
    }
    EXPECT_THROW(Platform::SearchInChildProcess([]() -> Search { throw std::bad_alloc(); }, kAmpleTime),
                 std::bad_alloc);
}

// A search that does not end in time, that the user stops, or whose process dies says nothing of
// the image, and each says so in its own way.
TEST(SearchInChildProcess, TellsASearchCutShortFromOneThatFoundNothing) {
    // Waits without using the processor, on a futex: the confined child may not sleep.
    const auto forever = []() -> Search {
        int never = 0;
        for (;;) {
            ::syscall(SYS_futex, &never, FUTEX_WAIT_PRIVATE, 0, nullptr);
        }
    };
    const auto busy = []() -> Search {
        volatile unsigned spin = 0;
        for (;;) {
            spin = spin + 1;
        }
    };
    int asked = 0;
    const auto thirdAsk = [&] { return ++asked == 3; };
    struct Case {
        const char* what;
        std::function<Search()> search;
        QrSearchLimits limits;
        QrSearchEnd end;
    };
    const std::vector<Case> cases = {
        {"processor budget spent", busy, {200ms, {}}, QrSearchEnd::OutOfTime},
        {"stalled past three budgets", forever, {200ms, {}}, QrSearchEnd::OutOfTime},
        {"stopped by the user", forever, {10'000ms, thirdAsk}, QrSearchEnd::Stopped},
        {"exits with an error", []() -> Search { std::_Exit(3); }, kAmpleTime, QrSearchEnd::ChildFailed},
        {"exits without a report", []() -> Search { std::_Exit(0); }, kAmpleTime, QrSearchEnd::ChildFailed},
        {"aborts", []() -> Search { std::abort(); }, kAmpleTime, QrSearchEnd::ChildFailed},
        {"raises another error", []() -> Search { throw std::runtime_error("?"); }, kAmpleTime,
         QrSearchEnd::ChildFailed},
        {"writes more than a report holds",
         [] { return Search(SecureString(100'000, 'x')); }, kAmpleTime, QrSearchEnd::ChildFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Platform::SearchInChildProcess(c.search, c.limits), Ended(c.end));
    }
    EXPECT_EQ(asked, 3);
}

// Under the address sanitizer the child may write to descriptors above 2, for the sanitizer's own
// probes; it holds none but its report pipe, so a write to another descriptor fails instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kWritesElsewhereKill = false;
#else
constexpr bool kWritesElsewhereKill = true;
#endif

// Once confined, the child that tries to reach anything but its report pipe is killed before the
// call does anything, and the search is reported as failed. Descriptors the parent held are not
// the child's.
TEST(SearchInChildProcess, TheConfinedChildCanNeitherOpenWriteNorSend) {
    ScratchFolder folder;
    const std::string created = folder / "created";
    const std::string opened = folder / "opened";
    WriteFileBytes(opened, "");
    const Platform::FileDescriptor file(::open(opened.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_GE(file.Get(), 0);
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends), 0);
    const Platform::FileDescriptor mine(ends[0]);
    const Platform::FileDescriptor theirs(ends[1]);
    const int fileFd = file.Get();
    const int socketFd = theirs.Get();
    struct Case {
        const char* what;
        std::function<Search()> search;
        bool killed = true;
    };
    const std::vector<Case> cases = {
        {"creates a file",
         [&]() -> Search {
             ::open(created.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
             return SecureString("opened");
         }},
        {"writes to a file opened before",
         [&]() -> Search {
             (void)!::write(fileFd, "x", 1);
             return SecureString("written");
         },
         kWritesElsewhereKill},
        {"writes to its standard error",
         []() -> Search {
             (void)!::write(STDERR_FILENO, "x", 1);
             return SecureString("written");
         }},
        {"sends on a socket",
         [&]() -> Search {
             ::send(socketFd, "x", 1, 0);
             (void)!::write(socketFd, "x", 1);
             return SecureString("sent");
         }},
        {"opens a socket",
         []() -> Search {
             ::socket(AF_INET, SOCK_STREAM, 0);
             return SecureString("socket");
         }},
        {"starts a process", []() -> Search {
             if (::fork() == 0) {
                 std::_Exit(0);
             }
             return SecureString("forked");
         }},
        {"asks for its process id", []() -> Search {
             ::getpid();
             return SecureString("asked");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Platform::QrSearchOutcome outcome = Platform::SearchInChildProcess(c.search, kAmpleTime);
        if (c.killed) {
            EXPECT_EQ(outcome, Ended(QrSearchEnd::ChildFailed));
        }
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"opened"});
    EXPECT_EQ(ReadFileBytes(opened), "");
    char received = 0;
    EXPECT_EQ(::read(mine.Get(), &received, 1), -1) << "nothing reached the socket";
}

// What decoders and allocators do with memory stays allowed: large mappings, locking, advice,
// growth, and exceptions raised and caught inside the search.
TEST(SearchInChildProcess, TheConfinedChildMayUseMemory) {
    const auto search = []() -> Search {
        constexpr std::size_t kSize = 64 << 20;
        void* mapped = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED || ::madvise(mapped, kSize, MADV_DONTDUMP) != 0) {
            return SecureString("no mapping");
        }
        static_cast<char*>(mapped)[kSize - 1] = 1;
        ::mlock(mapped, 4096);
        ::munlock(mapped, 4096);
        ::munmap(mapped, kSize);
        std::vector<std::uint8_t> pixels(100 << 20, 1);
        pixels.resize(200 << 20);
        SecureString text;
        for (int i = 0; i < 100'000; ++i) {
            text += 'w';
        }
        try {
            throw std::runtime_error("inside");
        } catch (const std::runtime_error&) {
            text.resize(3);
        }
        return text;
    };
    EXPECT_EQ(Platform::SearchInChildProcess(search, kAmpleTime), Found("www"));
}

// The child takes storage for secrets while another thread of the parent keeps taking and
// releasing it: the pool's lock is never copied held into the child.
TEST(SearchInChildProcess, TheChildCanHoldSecretsWhileOtherThreadsDo) {
    std::atomic<bool> running{true};
    std::thread busy([&] {
        while (running) {
            SecureString secret(100, 'x');
            secret += "y";
        }
    });
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(Platform::SearchInChildProcess([] { return Search(SecureString(50, 'w')); }, kAmpleTime),
                  Found(std::string(50, 'w')));
    }
    running = false;
    busy.join();
}

}  // namespace
