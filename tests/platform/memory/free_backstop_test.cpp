#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "platform/memory/child_arena.h"
#include "support/child_process.h"
#include "support/own_memory.h"
#include "support/vm_flags.h"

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

    // A C++ copy, given back by the program's operator delete.
    auto text = std::make_unique<std::string>(kSecret);
    const auto textAt = reinterpret_cast<std::uintptr_t>(text->data());
    const std::size_t textSize = text->capacity() + 1;
    text.reset();
    EXPECT_TRUE(memory_.AllBytesAre(0, textAt, kLinks, textSize)) << "delete";
}

TEST_F(FreeBackstop, ReallocWipesTheBlockItLeavesAndWhatAShrinkCutsOff) {
    auto* const block = static_cast<char*>(std::malloc(sizeof(kSecret)));
    std::memcpy(block, kSecret, sizeof(kSecret));
    const auto oldAt = reinterpret_cast<std::uintptr_t>(block);
    const std::size_t oldSize = ::malloc_usable_size(block);
    // Far larger than the block, so it cannot grow where it is.
    auto* const grown = static_cast<char*>(std::realloc(block, 4000));
    ASSERT_NE(grown, nullptr);
    const auto grownAt = reinterpret_cast<std::uintptr_t>(grown);
    ASSERT_NE(grownAt, oldAt);
    EXPECT_EQ(std::string(grown), kSecret);
    EXPECT_TRUE(memory_.AllBytesAre(0, oldAt, kLinks, oldSize)) << "the block realloc moved from";

    // Kept or moved, whichever the allocator does: nothing past the new end stays behind.
    std::memset(grown, 'x', 4000);
    auto* const shrunk = static_cast<char*>(std::realloc(grown, 100));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(std::string(shrunk, 100), std::string(100, 'x'));
    // Past the allocator's own fields at the start and the end of the part it gave back.
    EXPECT_TRUE(memory_.AllBytesAre(0, grownAt, 160, 3800)) << "the part a shrink cut off";
    std::free(shrunk);
}

// Every member of the operator delete family wipes the block, also under an allocator that brings
// a delete of its own which never passes through free.
TEST_F(FreeBackstop, EveryOperatorDeleteWipesTheBlock) {
    constexpr std::size_t kSize = sizeof(kSecret);
    constexpr auto kAligned = std::align_val_t{64};
    struct Case {
        const char* name;
        void* (*allocate)();
        void (*release)(void*);
    };
    const Case cases[] = {
        {"delete", [] { return ::operator new(kSize); }, [](void* b) { ::operator delete(b); }},
        {"sized delete", [] { return ::operator new(kSize); }, [](void* b) { ::operator delete(b, kSize); }},
        {"nothrow delete", [] { return ::operator new(kSize, std::nothrow); },
         [](void* b) { ::operator delete(b, std::nothrow); }},
        {"delete[]", [] { return ::operator new[](kSize); }, [](void* b) { ::operator delete[](b); }},
        {"sized delete[]", [] { return ::operator new[](kSize); }, [](void* b) { ::operator delete[](b, kSize); }},
        {"aligned delete", [] { return ::operator new(kSize, kAligned); },
         [](void* b) { ::operator delete(b, kAligned); }},
        {"sized aligned delete", [] { return ::operator new(kSize, kAligned); },
         [](void* b) { ::operator delete(b, kSize, kAligned); }},
        {"sized aligned delete[]", [] { return ::operator new[](kSize, kAligned); },
         [](void* b) { ::operator delete[](b, kSize, kAligned); }},
    };
    for (const Case& test : cases) {
        void* const block = test.allocate();
        std::memcpy(block, kSecret, kSize);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        test.release(block);
        EXPECT_TRUE(memory_.AllBytesAre(0, at, kLinks, kSize)) << test.name;
    }
}

// In a child that entered the child arena, every block comes from it, whichever function asks:
// in locked pages left out of dumps, wiped when given back. A block from before the fork that is
// grown moves into the arena.
TEST_F(FreeBackstop, AChildThatEnteredTheArenaAllocatesOnlyFromIt) {
    char* const inherited = ::strdup(kSecret);
    const ChildResult result = RunInChild([inherited] {
        Platform::ChildArena::Enter();
        const TestSupport::OwnMemory memory;
        std::string failures;
        const auto check = [&](const char* name, void* block, std::size_t size, auto release) {
            if (block == nullptr || !Platform::ChildArena::Owns(block) || !TestSupport::IsLockedAndUndumped(block)) {
                failures += std::string(name) + ": not from the arena\n";
                return;
            }
            std::memset(block, 'w', size);
            const auto at = reinterpret_cast<std::uintptr_t>(block);
            release(block);
            if (!memory.AllBytesAre(0, at, 0, size)) {
                failures += std::string(name) + ": not wiped\n";
            }
        };
        check("malloc", std::malloc(300), 300, [](void* b) { std::free(b); });
        check("calloc", std::calloc(10, 30), 300, [](void* b) { std::free(b); });
        check("aligned_alloc", ::aligned_alloc(256, 512), 512, [](void* b) { std::free(b); });
        void* aligned = nullptr;
        check("posix_memalign", ::posix_memalign(&aligned, 64, 300) == 0 ? aligned : nullptr, 300,
              [](void* b) { std::free(b); });
        check("new", ::operator new(300), 300, [](void* b) { ::operator delete(b, 300); });
        check("aligned new", ::operator new(300, std::align_val_t{128}), 300,
              [](void* b) { ::operator delete(b, std::align_val_t{128}); });
        check("realloc of an inherited block", std::realloc(inherited, 5000), 5000, [](void* b) { std::free(b); });
        return failures;
    });
    std::free(inherited);
    ASSERT_TRUE(WIFEXITED(result.status)) << result.status;
    EXPECT_EQ(result.output, "");
}

}  // namespace
