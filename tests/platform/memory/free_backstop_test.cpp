#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "support/own_memory.h"

namespace {

// The allocator keeps its list links in the first 16 bytes of a free block: tests look past them.
constexpr std::size_t kLinks = 16;
constexpr char kSecret[] = "legal winner thank year wave sausage worth useful legal winner thank yellow";

class FreeBackstop : public testing::Test {
protected:
    void SetUp() override {
#ifndef TAVROLIN_FREE_BACKSTOP
        GTEST_SKIP() << "this build keeps the allocator of its sanitizer, without the free backstop";
#endif
        ASSERT_TRUE(memory_.Readable());
    }
    TestSupport::OwnMemory memory_;
};

TEST_F(FreeBackstop, FreeAndDeleteWipeTheBlock) {
    // A C copy, as a library makes one.
    char* copy = ::strdup(kSecret);
    const auto copyAt = reinterpret_cast<std::uintptr_t>(copy);
    const std::size_t copySize = ::malloc_usable_size(copy);
    std::free(copy);
    EXPECT_TRUE(memory_.AllBytesAre(0, copyAt, kLinks, copySize)) << "free";

    // A C++ copy: the standard library's operator delete ends in free.
    auto text = std::make_unique<std::string>(kSecret);
    const auto textAt = reinterpret_cast<std::uintptr_t>(text->data());
    const std::size_t textSize = text->capacity() + 1;
    text.reset();
    EXPECT_TRUE(memory_.AllBytesAre(0, textAt, kLinks, textSize)) << "delete";
}

TEST_F(FreeBackstop, ReallocWipesTheBlockItLeavesAndWhatAShrinkCutsOff) {
    auto* grown = static_cast<char*>(std::malloc(sizeof(kSecret)));
    std::memcpy(grown, kSecret, sizeof(kSecret));
    const auto oldAt = reinterpret_cast<std::uintptr_t>(grown);
    const std::size_t oldSize = ::malloc_usable_size(grown);
    // Far larger than the block, so it cannot grow where it is.
    grown = static_cast<char*>(std::realloc(grown, 4000));
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(reinterpret_cast<std::uintptr_t>(grown), oldAt);
    EXPECT_EQ(std::string(grown), kSecret);
    EXPECT_TRUE(memory_.AllBytesAre(0, oldAt, kLinks, oldSize)) << "the block realloc moved from";

    std::memset(grown, 'x', 4000);
    const auto shrunkAt = reinterpret_cast<std::uintptr_t>(grown);
    grown = static_cast<char*>(std::realloc(grown, 100));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(grown), shrunkAt);
    // Past the allocator's own fields at the start and the end of the part it gave back.
    EXPECT_TRUE(memory_.AllBytesAre(0, shrunkAt, 160, 3800)) << "the part a shrink cut off";
    std::free(grown);
}

}  // namespace
