/*
 * Tests the Argon2id wrapper against independent vectors and checks that a refused salt raises and
 * zeroes the output. It then checks the allocator that gives the library its working memory,
 * through the process's own mappings: the block must carry the dd (do not dump) VM flag, must be
 * locked where the lock limit allows, and must be unmapped once freed. Last, it runs the library
 * itself through argon2_ctx with callbacks that record whether the block it frees is all zero.
 */
#include "platform/crypto/argon2id.h"

#include <argon2.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/crypto/argon2id_memory.h"
#include "platform/errors.h"
#include "support/own_memory.h"
#include "support/test_data.h"
#include "support/vm_flags.h"

namespace {

TEST(Argon2idHash, MatchesIndependentVectors) {
    for (const auto& fields : TestData::ReadFields("argon2id_vectors.txt")) {
        ASSERT_EQ(fields.size(), 6u);
        // Each line holds a hex password and salt, then three decimal costs passed in file order,
        // then the expected tag in hex. The output buffer takes the expected tag's length.
        const auto expected = TestData::FromHex(fields[5]);
        std::vector<std::uint8_t> tag(expected.size());
        Platform::Argon2idHash(TestData::FromHex(fields[0]), TestData::FromHex(fields[1]),
                               static_cast<std::uint32_t>(std::stoul(fields[2])),
                               static_cast<std::uint32_t>(std::stoul(fields[3])),
                               static_cast<std::uint32_t>(std::stoul(fields[4])), tag);
        EXPECT_EQ(TestData::ToHex(tag), fields[5]) << "password " << fields[0];
    }
}

TEST(Argon2idHash, RefusedInputsRaiseAndZeroTheOutput) {
    const std::vector<std::uint8_t> password{'p', 'w'};
    const std::vector<std::uint8_t> shortSalt{1, 2, 3};  // the library wants 8 bytes or more
    // Filled with 0xAA so that the all-zero check shows the wrapper wiped the output when it
    // threw.
    std::vector<std::uint8_t> out(32, 0xAA);
    EXPECT_THROW(Platform::Argon2idHash(password, shortSalt, 3, 64, 2, out), Program::CryptographicError);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0; }));
}

// The 64 MiB of the derivation lie in a mapping left out of dumps, locked when the limit allows it,
// and gone once freed.
TEST(Argon2idMemory, IsLeftOutOfDumpsLockedWhenAllowedAndUnmappedWhenFreed) {
    // 64 << 20 bytes is 64 MiB. The first and last bytes are written before the free, and both
    // ends are then checked to be unmapped.
    constexpr std::size_t kSize = std::size_t{64} << 20;
    std::uint8_t* memory = nullptr;
    ASSERT_EQ(Platform::AllocateArgon2idMemory(&memory, kSize), ARGON2_OK);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(TestSupport::HasVmFlag(memory, "dd"));
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_MEMLOCK, &limit), 0);
    // Locking is required only where the limit cannot refuse it: an unlimited RLIMIT_MEMLOCK, or a
    // process running as root.
    if (limit.rlim_cur == RLIM_INFINITY || ::geteuid() == 0) {
        EXPECT_TRUE(TestSupport::IsLockedAndUndumped(memory));
    }
    memory[0] = 1;
    memory[kSize - 1] = 1;
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    const TestSupport::OwnMemory own;
    Platform::FreeArgon2idMemory(memory, kSize);
    EXPECT_FALSE(own.Mapped(at));
    EXPECT_FALSE(own.Mapped(at + kSize - 1));
}

// The working memory goes back to the kernel without a wipe of our own, relying on the library to
// zero it before it calls the free callback. Check that the installed library does.
struct FreedMemory {
    // A single global, reset before the run, that the two callbacks below fill in during
    // argon2_ctx and the test reads afterwards.
    std::uint8_t* allocated = nullptr;
    std::size_t allocatedSize = 0;
    bool freedSameBlock = false;
    bool allZeroWhenFreed = false;
};
FreedMemory freed;

// Poisons the block with 0xA5 so it starts non-zero, then records its address and size for
// FreeChecked. A failed malloc is reported as ARGON2_MEMORY_ALLOCATION_ERROR.
int AllocatePoisoned(std::uint8_t** memory, std::size_t size) {
    *memory = static_cast<std::uint8_t*>(std::malloc(size));
    if (*memory != nullptr) {
        std::fill_n(*memory, size, std::uint8_t{0xA5});
    }
    freed.allocated = *memory;
    freed.allocatedSize = size;
    return *memory != nullptr ? ARGON2_OK : ARGON2_MEMORY_ALLOCATION_ERROR;
}

void FreeChecked(std::uint8_t* memory, std::size_t size) {
    // The free must name the exact block and size that were allocated, and the block must already
    // be all zero when it arrives.
    freed.freedSameBlock = memory == freed.allocated && size == freed.allocatedSize;
    freed.allZeroWhenFreed = std::all_of(memory, memory + size, [](std::uint8_t b) { return b == 0; });
    std::free(memory);
}

TEST(Argon2idLibrary, WipesWorkingMemoryBeforeItCallsTheFreeCallback) {
    std::vector<std::uint8_t> password{'s', 'e', 'c', 'r', 'e', 't'};
    std::vector<std::uint8_t> salt(16, 7);
    std::vector<std::uint8_t> out(32);
    argon2_context context{};
    context.out = out.data();
    context.outlen = 32;
    context.pwd = password.data();
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = salt.data();
    context.saltlen = 16;
    context.t_cost = 3;
    // m_cost is counted in KiB: 65536 KiB is 64 MiB, which matches the 65536 × 1024 bytes expected
    // of the allocation.
    context.m_cost = 65536;
    context.lanes = 2;
    context.threads = 2;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = AllocatePoisoned;
    context.free_cbk = FreeChecked;
    freed = {};

    ASSERT_EQ(argon2_ctx(&context, Argon2_id), ARGON2_OK);
    EXPECT_EQ(freed.allocatedSize, std::size_t{65536} * 1024);
    EXPECT_TRUE(freed.freedSameBlock);
    EXPECT_TRUE(freed.allZeroWhenFreed);
}

}  // namespace
