#include "platform/memory/stack_wipe.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/own_memory.h"

namespace {

constexpr std::size_t kDepth = 16 * 1024;
constexpr std::size_t kSecretBytes = 4096;

// Leaves a secret in its frame, kDepth below the caller's, far below where the reads that follow
// put their own frames; returns where.
__attribute__((noinline)) std::uintptr_t LeaveSecretOnTheStack() {
    volatile unsigned char frame[kDepth];
    for (std::size_t i = 0; i < kSecretBytes; ++i) {
        frame[i] = 0xa5;
    }
    return reinterpret_cast<std::uintptr_t>(&frame[0]);
}

TEST(StackWipe, WipesWhatTheCallsBelowLeft) {
    const TestSupport::OwnMemory memory;
    ASSERT_TRUE(memory.Readable());
    std::uintptr_t at = LeaveSecretOnTheStack();
    ASSERT_TRUE(memory.AllBytesAre(0xa5, at, 0, kSecretBytes)) << "the secret is where it was left";
    Platform::WipeStackBelow();
    EXPECT_TRUE(memory.AllBytesAre(0, at, 0, kSecretBytes));

    {
        const Platform::StackWipe wipe;
        at = LeaveSecretOnTheStack();
    }
    EXPECT_TRUE(memory.AllBytesAre(0, at, 0, kSecretBytes)) << "at the end of the scope";
}

}  // namespace
