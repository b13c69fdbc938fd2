#include "platform/crypto/locked_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool IsAligned(const void* data) { return reinterpret_cast<std::uintptr_t>(data) % Platform::LockedPool::kAlignment == 0; }

// Whether the mapping that holds the address has the flag in its VmFlags line of smaps
// ("lo": locked, "dd": left out of core dumps).
bool HasVmFlag(const void* data, const std::string& flag) {
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > line.find(' ')) {
            inside = address >= start && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return (line + " ").find(" " + flag + " ") != std::string::npos;
        }
    }
    return false;
}

// Locked and left out of dumps; the address sanitizer turns mlock into a no-op, so there only
// the second can be seen.
bool IsLockedAndUndumped(const void* data) {
#if defined(__SANITIZE_ADDRESS__)
    return HasVmFlag(data, "dd");
#else
    return HasVmFlag(data, "lo") && HasVmFlag(data, "dd");
#endif
}

TEST(LockedPool, ServesAlignedSeparateBlocksAndTakesThemBack) {
    Platform::LockedPool pool(kChunk);
    std::vector<std::pair<std::uint8_t*, std::size_t>> blocks;
    for (std::size_t size : {1u, 15u, 16u, 17u, 100u, 4096u, 0u}) {
        auto* block = static_cast<std::uint8_t*>(pool.Allocate(size));
        ASSERT_TRUE(IsAligned(block)) << size;
        std::memset(block, static_cast<int>(blocks.size() + 1), std::max<std::size_t>(size, 1));
        blocks.emplace_back(block, size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [block, size] = blocks[i];
        EXPECT_TRUE(std::all_of(block, block + std::max<std::size_t>(size, 1),
                                [&](std::uint8_t b) { return b == i + 1; }))
            << "block " << i << " was overwritten by another";
    }
    for (const auto& [block, size] : blocks) {
        pool.Release(block, size);
    }
    // Larger requests get pages of their own, locked and left out of dumps too.
    for (std::size_t size : {kChunk / 4 + 1, kChunk, 13 * kChunk}) {
        auto* huge = static_cast<std::uint8_t*>(pool.Allocate(size));
        ASSERT_TRUE(IsAligned(huge)) << size;
        std::memset(huge, 0xa5, size);
        EXPECT_TRUE(HasVmFlag(huge, "dd")) << size;
        pool.Release(huge, size);
    }
}

TEST(LockedPool, LocksItsChunksWhenTheSystemAllows) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_MEMLOCK, &limit), 0);
    if (::geteuid() != 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kChunk) {
        GTEST_SKIP() << "RLIMIT_MEMLOCK (" << limit.rlim_cur << " bytes) is below one chunk";
    }
    Platform::LockedPool pool(kChunk);
    EXPECT_EQ(pool.LockedBytes(), 0u) << "chunks come with the first request";
    // The first chunk cut into its smallest pieces, released in a shuffled order...
    std::vector<void*> pieces;
    for (std::size_t i = 0; i < kChunk / Platform::LockedPool::kAlignment; ++i) {
        pieces.push_back(pool.Allocate(1));
    }
    EXPECT_EQ(pool.LockedBytes(), kChunk);
    std::shuffle(pieces.begin(), pieces.end(), std::mt19937(7));
    for (void* piece : pieces) {
        pool.Release(piece, 1);
    }
    // ...joins into one block again: four quarters fit without a second chunk.
    std::vector<void*> quarters;
    for (int i = 0; i < 4; ++i) {
        quarters.push_back(pool.Allocate(kChunk / 4));
    }
    EXPECT_EQ(pool.LockedBytes(), kChunk);
    EXPECT_TRUE(IsLockedAndUndumped(quarters[0]));
    for (void* quarter : quarters) {
        pool.Release(quarter, kChunk / 4);
    }
    // A large block is locked on pages of its own, which go back to the system with it.
    void* large = pool.Allocate(3 * kChunk);
    EXPECT_TRUE(IsLockedAndUndumped(large));
    EXPECT_GT(pool.LockedBytes(), 4 * kChunk);
    pool.Release(large, 3 * kChunk);
    EXPECT_EQ(pool.LockedBytes(), kChunk);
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
            pool.Release(block, size);
        }
        std::_Exit(!outOfDumps ? 4 : !reported ? 5 : pool.UnlockedBytes() == kChunk ? 0 : 6);  // one empty chunk is kept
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
                    pool.Release(block, size);
                }
            }
            for (const auto& [block, size] : held) {
                pool.Release(block, size);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(6, 0)) << "a block was shared between threads";
}

}  // namespace
