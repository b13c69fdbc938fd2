#include "platform/memory/locked_pool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/own_memory.h"
#include "support/vm_flags.h"

namespace {

using TestSupport::HasVmFlag;
using TestSupport::IsLockedAndUndumped;

constexpr std::size_t kChunk = 64 * 1024;

bool IsAligned(const void* data) { return reinterpret_cast<std::uintptr_t>(data) % Platform::LockedPool::kAlignment == 0; }

// Whether the bytes of a released block read as zeros, or are no longer mapped at all. Read
// through /proc/self/mem, which reports unmapped memory as an error instead of a fault.
bool WipedOrUnmapped(const TestSupport::OwnMemory& memory, const std::uint8_t* block, std::size_t size) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    for (std::size_t offset = 0; offset < size; offset += 4096) {
        const std::size_t part = std::min<std::size_t>(4096, size - offset);
        if (!memory.AllBytesAre(0, at, offset, offset + part) && memory.Mapped(at + offset)) {
            return false;
        }
    }
    return true;
}

// VmLck of this process, in bytes.
std::size_t LockedByProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmLck:", 0) == 0) {
            return std::stoul(line.substr(6)) * 1024;
        }
    }
    return 0;
}

// In a death test's child: leaves root (whom no limit binds) and lets the process lock `extra`
// bytes beyond what it holds; returns what it held. Exits with 2 or 3 when it cannot.
std::size_t LimitLockedMemoryTo(std::size_t extra) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::_Exit(2);
    }
    const std::size_t before = LockedByProcess();
    const rlimit low{before + extra, before + extra};
    if (::setrlimit(RLIMIT_MEMLOCK, &low) != 0) {
        std::_Exit(3);
    }
    return before;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMlockLocks = false;  // the address sanitizer turns mlock into a no-op
#else
constexpr bool kMlockLocks = true;
#endif

bool MayLock(std::size_t bytes) {
    rlimit limit{};
    return ::getrlimit(RLIMIT_MEMLOCK, &limit) == 0 &&
           (::geteuid() == 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= bytes);
}

// Random sequences of requests, small, near the chunks' limit and large, checked against a model
// of the blocks held: aligned, apart, handed out zeroed, untouched while held, wiped when given
// back; and every byte the pool reports locked is locked in the process.
TEST(LockedPool, RandomRequestsMatchAModelOfTheBlocksHeld) {
    TestSupport::OwnMemory memory;
    ASSERT_TRUE(memory.Readable());
    const bool checkLocks = kMlockLocks && MayLock(64 * kChunk);
    for (const unsigned seed : {1u, 2u, 3u}) {
        const std::size_t lockedBefore = LockedByProcess();
        std::mt19937 random(seed);
        std::map<std::uint8_t*, std::pair<std::size_t, std::uint8_t>> held;  // start: size, fill
        {
            Platform::LockedPool pool(kChunk);
            for (int step = 0; step < 3000; ++step) {
                if (held.empty() || random() % 2 == 0) {
                    const unsigned kind = random() % 20;
                    const std::size_t size = kind < 16 ? random() % 600 : kind < 19 ? kChunk / 4 - 64 + random() % 128
                                                                                    : kChunk / 2 + random() % (2 * kChunk);
                    auto* block = static_cast<std::uint8_t*>(pool.Allocate(size));
                    const std::size_t used = std::max<std::size_t>(size, 1);
                    ASSERT_TRUE(IsAligned(block)) << size;
                    ASSERT_TRUE(std::all_of(block, block + used, [](std::uint8_t b) { return b == 0; }))
                        << "a block of " << size << " bytes was handed out with something in it";
                    const auto after = held.lower_bound(block);
                    ASSERT_TRUE(after == held.end() || block + used <= after->first) << "overlaps the next block";
                    if (after != held.begin()) {
                        const auto& [start, info] = *std::prev(after);
                        ASSERT_LE(start + info.first, block) << "overlaps the block before";
                    }
                    const auto fill = static_cast<std::uint8_t>(1 + step % 250);
                    std::memset(block, fill, used);
                    held.emplace(block, std::pair{used, fill});
                } else {
                    auto chosen = held.begin();
                    std::advance(chosen, static_cast<std::ptrdiff_t>(random() % held.size()));
                    const auto [block, info] = *chosen;
                    held.erase(chosen);
                    ASSERT_TRUE(std::all_of(block, block + info.first, [&](std::uint8_t b) { return b == info.second; }))
                        << "a held block was written by another";
                    pool.Release(block);
                    ASSERT_TRUE(WipedOrUnmapped(memory, block, info.first)) << "a released block was not wiped";
                }
                if (checkLocks && step % 250 == 0) {
                    ASSERT_EQ(LockedByProcess() - lockedBefore, pool.LockedBytes()) << "step " << step;
                    if (!held.empty()) {
                        EXPECT_TRUE(IsLockedAndUndumped(held.begin()->first));
                    }
                }
            }
            for (const auto& [block, info] : held) {
                pool.Release(block);
            }
            held.clear();
            EXPECT_LE(pool.LockedBytes() + pool.UnlockedBytes(), 17 * kChunk)
                << "sixteen chunks' worth of pages without blocks are kept, and one empty chunk, no more";
        }
        if (checkLocks) {
            EXPECT_EQ(LockedByProcess(), lockedBefore) << "the pool's pages went back with it";
        }
    }
}

// The pool's free memory is kept: a chunk's small blocks and a large block come again from the
// pages already mapped and locked, without a system call (no new bytes mapped).
TEST(LockedPool, ReusesItsPagesForWhatComesNext) {
    Platform::LockedPool pool(kChunk);
    void* large = pool.Allocate(3 * kChunk);
    std::vector<void*> small;
    for (int i = 0; i < 100; ++i) {
        small.push_back(pool.Allocate(1 + static_cast<std::size_t>(i) * 37));
    }
    const std::size_t mapped = pool.LockedBytes() + pool.UnlockedBytes();
    for (int round = 0; round < 3; ++round) {
        pool.Release(large);
        for (void* block : small) {
            pool.Release(block);
        }
        small.clear();
        void* again = pool.Allocate(3 * kChunk - 100);
        EXPECT_EQ(again, large) << "the large mapping was kept for reuse";
        large = again;
        for (int i = 0; i < 100; ++i) {
            small.push_back(pool.Allocate(1 + static_cast<std::size_t>(i) * 37));
        }
        EXPECT_EQ(pool.LockedBytes() + pool.UnlockedBytes(), mapped);
    }
    EXPECT_EQ(pool.Allocations(), 404u);
    pool.Release(large);
    for (void* block : small) {
        pool.Release(block);
    }
}

// The pool records what it handed out; anything else given back ends the process.
TEST(LockedPoolDeathTest, AbortsOnAPointerItDidNotHandOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto release = [](int which) {
        Platform::LockedPool pool(kChunk);
        auto* small = static_cast<std::byte*>(pool.Allocate(100));
        auto* large = static_cast<std::byte*>(pool.Allocate(kChunk));
        int local = 0;
        switch (which) {
            case 0: pool.Release(&local); break;
            case 1: pool.Release(small + 16); break;
            case 2: pool.Release(large + 4096); break;
            default:
                pool.Release(small);
                pool.Release(small);
        }
        std::_Exit(0);
    };
    for (int which = 0; which < 4; ++which) {
        EXPECT_EXIT(release(which), testing::KilledBySignal(SIGABRT), "") << which;
    }
}

// Below the lock limit, what is used first keeps its locks: a block taken at start is locked,
// later ones as far as the limit allows, and the locks of pages given back go to new blocks.
TEST(LockedPoolDeathTest, LocksWhatIsUsedFirstWhenTheLimitIsLow) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer turns mlock into a no-op, so a refusal cannot be seen";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kLimit = 128 * 1024;
    const auto child = [] {
        const std::size_t before = LimitLockedMemoryTo(kLimit);
        Platform::LockedPool pool(kChunk);
        void* screen = pool.Allocate(72 * 1024);  // a frame, taken first
        std::vector<void*> later;
        for (int i = 0; i < 40; ++i) {
            later.push_back(pool.Allocate(4096));
        }
        if (!IsLockedAndUndumped(screen)) std::_Exit(4);
        if (pool.LockedBytes() > kLimit || pool.UnlockedBytes() == 0) std::_Exit(5);
        if (!IsLockedAndUndumped(later.front()) || HasVmFlag(later.back(), "lo")) std::_Exit(6);
        // Given back, the early small blocks' locks serve the next block.
        for (int i = 0; i < 20; ++i) {
            pool.Release(later[static_cast<std::size_t>(i)]);
        }
        void* next = pool.Allocate(kChunk / 2);
        if (!IsLockedAndUndumped(next) || !IsLockedAndUndumped(screen)) std::_Exit(7);
        std::_Exit(LockedByProcess() - before == pool.LockedBytes() ? 0 : 8);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

// The screen comes first for locks: at the limit, a screen block takes the locks of pages that
// hold other secrets, and keeps them whatever secrets come after.
TEST(LockedPoolDeathTest, LocksTheScreenBeforeOtherSecrets) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer turns mlock into a no-op, so a refusal cannot be seen";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kLimit = 128 * 1024;
    const auto child = [] {
        const std::size_t before = LimitLockedMemoryTo(kLimit);
        using Use = Platform::LockedPool::Use;
        Platform::LockedPool pool(kChunk);
        // Secrets first, as a decrypted file taken before the screen shows it: every lock is theirs.
        std::vector<void*> secrets;
        for (int i = 0; i < 40; ++i) {
            secrets.push_back(pool.Allocate(4096));
        }
        if (pool.LockedBytes() + 4096 <= kLimit - 4096 || !IsLockedAndUndumped(secrets.front())) std::_Exit(4);
        void* frame = pool.Allocate(72 * 1024, Use::Screen);
        void* row = pool.Allocate(2400, Use::Screen);
        if (!IsLockedAndUndumped(frame) || !IsLockedAndUndumped(row)) std::_Exit(5);
        // Later secrets, and secrets given back and taken again, leave the screen its locks.
        for (int i = 0; i < 20; ++i) {
            pool.Release(secrets[static_cast<std::size_t>(i)]);
            secrets[static_cast<std::size_t>(i)] = pool.Allocate(4096);
        }
        secrets.push_back(pool.Allocate(kChunk));
        if (!IsLockedAndUndumped(frame) || !IsLockedAndUndumped(row)) std::_Exit(6);
        // A row drawn anew takes a lock again.
        pool.Release(row);
        void* next = pool.Allocate(2400, Use::Screen);
        if (!IsLockedAndUndumped(next)) std::_Exit(7);
        if (pool.LockedBytes() > kLimit) std::_Exit(8);
        std::_Exit(LockedByProcess() - before == pool.LockedBytes() ? 0 : 9);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

// Releasing takes no memory: with none left to the process, blocks given back in an order that
// leaves many free ranges, small and large, screen and secret, are all taken back.
TEST(LockedPoolDeathTest, ReleasesWithNoMemoryLeft) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps memory of its own, so none can be used up";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        Platform::LockedPool pool(kChunk);
        std::vector<void*> blocks;
        blocks.reserve(3000);
        for (int i = 0; i < 3000; ++i) {
            const auto use = i % 3 == 0 ? Platform::LockedPool::Use::Screen : Platform::LockedPool::Use::Secret;
            blocks.push_back(pool.Allocate(i % 100 == 0 ? kChunk : 16 + static_cast<std::size_t>(i % 7) * 48, use));
        }
        // No new mapping, and the heap used up to its last byte.
        const rlimit none{0, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &none) != 0) {
            std::_Exit(2);
        }
        for (long i = 0; i < 100'000'000 && std::malloc(16) != nullptr; ++i) {
        }
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            pool.Release(blocks[i]);
        }
        for (std::size_t i = 1; i < blocks.size(); i += 2) {
            pool.Release(blocks[i]);
        }
        std::_Exit(pool.LockedBytes() + pool.UnlockedBytes() <= 17 * kChunk ? 0 : 3);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

// With RLIMIT_MEMLOCK at 0 (and without the privilege to pass it), locking is refused: the pool
// still serves every request, small and large, from pages left out of dumps, and reports them.
TEST(LockedPoolDeathTest, KeepsPagesOutOfDumpsWhenLockingIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer turns mlock into a no-op, so a refusal cannot be seen";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            std::_Exit(2);
        }
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_MEMLOCK, &none) != 0) {
            std::_Exit(3);
        }
        Platform::LockedPool pool(kChunk);
        std::vector<std::pair<void*, std::size_t>> blocks;
        bool outOfDumps = true;
        for (int i = 0; i < 100; ++i) {
            const std::size_t size = i % 10 == 0 ? kChunk : 200;
            auto* block = static_cast<std::uint8_t*>(pool.Allocate(size));
            std::memset(block, 0x5a, size);
            outOfDumps = outOfDumps && HasVmFlag(block, "dd") && !HasVmFlag(block, "lo");
            blocks.emplace_back(block, size);
        }
        const bool reported = pool.LockedBytes() == 0 && pool.UnlockedBytes() >= 10 * kChunk;
        for (const auto& [block, size] : blocks) {
            pool.Release(block);
        }
        // Kept for reuse: the ten large mappings and the chunk.
        std::_Exit(!outOfDumps ? 4 : !reported ? 5 : pool.UnlockedBytes() == 11 * kChunk ? 0 : 6);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}

TEST(LockedPool, ServesSeveralThreadsAtOnce) {
    Platform::LockedPool pool(kChunk);
    std::vector<std::thread> threads;
    std::vector<int> failures(6, 0);
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&pool, &failures, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            std::vector<std::pair<std::uint8_t*, std::size_t>> held;
            for (int round = 0; round < 2000; ++round) {
                if (held.size() < 20 && (random() % 3 != 0 || held.empty())) {
                    const std::size_t size = 1 + random() % 3000;
                    auto* block = static_cast<std::uint8_t*>(pool.Allocate(size));
                    std::memset(block, t + 1, size);
                    held.emplace_back(block, size);
                } else {
                    const auto [block, size] = held.back();
                    held.pop_back();
                    failures[static_cast<std::size_t>(t)] +=
                        !std::all_of(block, block + size, [t](std::uint8_t b) { return b == t + 1; });
                    pool.Release(block);
                }
            }
            for (const auto& [block, size] : held) {
                pool.Release(block);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(6, 0)) << "a block was shared between threads";
}

}  // namespace
