/*
 * Tests for ChildArena that run each check in a forked child through RunInChild, because entering
 * the arena makes it serve the whole process from then on. The child reports its failures as text,
 * and the parent requires a normal exit with empty output. The checks cover blocks that are handed
 * out zeroed, aligned, locked and left out of dumps, and wiped on release. They also cover
 * reallocation that keeps bytes and wipes what it leaves, the reuse and joining of released
 * memory, and the relocking of no-dump pages that fork copied in.
 */
#include "platform/memory/child_arena.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/own_memory.h"
#include "support/vm_flags.h"

namespace {

using Platform::ChildArena;

// Runs the checks in a fork of the test, where the arena is entered: it serves the whole process
// from then on, which the test process itself must not be. The checks return their failures.
void ExpectInChild(const std::function<std::string()>& checks) {
    const ChildResult result = RunInChild([&] {
        ChildArena::Enter();
        // When Enter leaves the arena inactive, the checks are not run at all and this one failure
        // text stands in their place.
        return ChildArena::Active() ? checks() : std::string("the arena is not active");
    });
    // This is an ASSERT: a child that crashed left no meaningful output, so the output comparison
    // below is skipped.
    ASSERT_TRUE(WIFEXITED(result.status)) << "the child ended abnormally: " << result.status;
    EXPECT_EQ(result.output, "");
}

std::string CheckBlock(const TestSupport::OwnMemory& memory, std::size_t size, std::size_t alignment) {
    const std::string name = std::to_string(size) + " bytes aligned to " + std::to_string(alignment) + ": ";
    auto* const block = static_cast<std::uint8_t*>(ChildArena::Allocate(size, alignment));
    if (block == nullptr || !ChildArena::Owns(block) || ChildArena::UsableSize(block) < size) {
        return name + "no block of that size in the arena\n";
    }
    // The required alignment is the larger of the request and kAlignment, so a request aligned to
    // 1 must still meet kAlignment.
    if (reinterpret_cast<std::uintptr_t>(block) % std::max(alignment, ChildArena::kAlignment) != 0) {
        return name + "misaligned\n";
    }
    // For size 1, min(1, 4096) makes the second range [0, 1), so the subtraction cannot wrap below
    // zero.
    if (!memory.AllBytesAre(0, reinterpret_cast<std::uintptr_t>(block), 0, size) ||
        !memory.AllBytesAre(0, reinterpret_cast<std::uintptr_t>(block), size - std::min<std::size_t>(size, 4096), size)) {
        return name + "not zero\n";
    }
    if (!TestSupport::IsLockedAndUndumped(block)) {
        return name + "not in locked, undumped pages\n";
    }
    // The block is filled with 'w' so the check after Release tells a wipe apart from the zeros
    // the block was handed out with.
    std::memset(block, 'w', size);
    ChildArena::Release(block);
    if (!memory.AllBytesAre(0, reinterpret_cast<std::uintptr_t>(block), 0, size) ||
        !memory.AllBytesAre(0, reinterpret_cast<std::uintptr_t>(block), size - std::min<std::size_t>(size, 4096), size)) {
        return name + "not wiped when released\n";
    }
    return "";
}

TEST(ChildArena, BlocksAreZeroAlignedLockedUndumpedAndWipedWhenReleased) {
    ExpectInChild([] {
        const TestSupport::OwnMemory memory;
        std::string failures;
        // Each of the six sizes, from 1 byte to 6 << 20 (6291456 bytes), is paired with each of
        // the four alignments: 24 blocks in all.
        for (const std::size_t size : {1, 24, 500, 5000, 300'000, 6 << 20}) {
            for (const std::size_t alignment : {1, 16, 64, 4096}) {
                failures += CheckBlock(memory, static_cast<std::size_t>(size), alignment);
            }
        }
        return failures;
    });
}

TEST(ChildArena, ReallocateKeepsTheBytesAndWipesWhatItLeaves) {
    ExpectInChild([] {
        const TestSupport::OwnMemory memory;
        std::string failures;
        auto* block = static_cast<char*>(ChildArena::Allocate(100, 16));
        std::memset(block, 's', 100);
        // Shrunk in place: what lies past the new end is wiped.
        if (ChildArena::Reallocate(block, 40) != block ||
            !memory.AllBytesAre(0, reinterpret_cast<std::uintptr_t>(block), 40, ChildArena::UsableSize(block))) {
            failures += "a shrink keeps what it cut off\n";
        }
        // A size of 100000 is far past the 100-byte block, so the test requires a move; only the
        // 40 bytes kept by the shrink must survive it.
        auto* const grown = static_cast<char*>(ChildArena::Reallocate(block, 100'000));
        if (grown == nullptr || grown == block || std::string(grown, 40) != std::string(40, 's')) {
            failures += "a grown block lost its bytes\n";
        }
        // The old address is read through OwnMemory after the block moved, since the pointer no
        // longer belongs to a live block.
        if (!memory.AllBytesAre(0, reinterpret_cast<std::uintptr_t>(block), 0, 100)) {
            failures += "the block a growth left is not wiped\n";
        }
        ChildArena::Release(grown);
        return failures;
    });
}

TEST(ChildArena, ReleasedMemoryIsReused) {
    ExpectInChild([] {
        std::string failures;
        void* const small = ChildArena::Allocate(200, 16);
        ChildArena::Release(small);
        // A released small block must come back at the very same address for an equal request.
        if (ChildArena::Allocate(200, 16) != small) {
            failures += "a small slot is not reused\n";
        }
        // Two large neighbours given back join into one extent that serves a block of both sizes.
        void* const first = ChildArena::Allocate(1 << 20, 16);
        void* const second = ChildArena::Allocate(1 << 20, 16);
        // The guard block holds the space after second, so the request for 2 * (1 << 20) + 4096 =
        // 2101248 bytes can land at first only through the two released neighbours.
        void* const guard = ChildArena::Allocate(1 << 20, 16);
        ChildArena::Release(second);
        ChildArena::Release(first);
        if (ChildArena::Allocate(2 * (1 << 20) + 4096, 16) != first) {
            failures += "large neighbours are not joined\n";
        }
        // Searching many times over takes the same blocks each time.
        ChildArena::Release(guard);
        std::vector<void*> previous;
        for (int round = 0; round < 100; ++round) {
            std::vector<void*> blocks;
            for (const std::size_t size : {40u, 3000u, 70'000u, 500'000u, 9'000'000u}) {
                blocks.push_back(ChildArena::Allocate(size, 16));
            }
            for (void* block : blocks) {
                ChildArena::Release(block);
            }
            // Rounds 0 and 1 are not compared; the first comparison is round 2 against round 1.
            if (round > 1 && blocks != previous) {
                return failures + "the same requests take new memory in round " + std::to_string(round) + "\n";
            }
            previous = blocks;
        }
        return failures;
    });
}

// The locked pool's pages, copied into the child by fork, lose their locks there; entering the
// arena locks them again.
TEST(ChildArena, EnteringLocksTheInheritedNoDumpPagesAgain) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer makes mlock a no-op";
#endif
    constexpr std::size_t kSize = 8192;
    // The pages are mapped, marked no-dump and locked in the parent, before the fork copies them
    // into the child.
    void* const pages = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(::madvise(pages, kSize, MADV_DONTDUMP), 0);
    // When locking is refused, the mapping is given back before skipping so that nothing is left
    // mapped.
    if (::mlock(pages, kSize) != 0) {
        ::munmap(pages, kSize);
        GTEST_SKIP() << "no memory may be locked here";
    }
    const ChildResult result = RunInChild([pages] {
        std::string failures;
        // "lo" and "dd" are the smaps VmFlags for locked and don't-dump pages.
        if (TestSupport::HasVmFlag(pages, "lo")) {
            failures += "the child inherited the lock\n";
        }
        ChildArena::Enter();
        if (!TestSupport::HasVmFlag(pages, "lo") || !TestSupport::HasVmFlag(pages, "dd")) {
            failures += "the inherited pages are not locked again\n";
        }
        return failures;
    });
    ::munmap(pages, kSize);
    ASSERT_TRUE(WIFEXITED(result.status));
    EXPECT_EQ(result.output, "");
}

}  // namespace
