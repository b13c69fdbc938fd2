#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Reads the process's own memory through /proc/self/mem, so that a block can be looked at after it
// was freed without touching it through a pointer. The file is opened before anything is freed:
// opening it allocates, and could take the freed block again.
class OwnMemory {
public:
    OwnMemory() : fd_(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC)) {}
    ~OwnMemory() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool Readable() const { return fd_ >= 0; }
    // Whether the bytes from `from` to `to` of the block at `address` are all zero. The
    // allocator keeps its list links in the first 16 bytes of a free block, so tests look past them.
    bool ZeroBetween(std::uintptr_t address, std::size_t from, std::size_t to) const {
        std::array<unsigned char, 4096> bytes{};
        const std::size_t size = std::min(to - from, bytes.size());
        if (::pread(fd_, bytes.data(), size, static_cast<off_t>(address + from)) != static_cast<ssize_t>(size)) {
            return false;
        }
        return std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size),
                           [](unsigned char b) { return b == 0; });
    }

private:
    int fd_;
};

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
    OwnMemory memory_;
};

TEST_F(FreeBackstop, FreeAndDeleteWipeTheBlock) {
    // A C copy, as a library makes one.
    char* copy = ::strdup(kSecret);
    const auto copyAt = reinterpret_cast<std::uintptr_t>(copy);
    const std::size_t copySize = ::malloc_usable_size(copy);
    std::free(copy);
    EXPECT_TRUE(memory_.ZeroBetween(copyAt, kLinks, copySize)) << "free";

    // A C++ copy: the standard library's operator delete ends in free.
    auto text = std::make_unique<std::string>(kSecret);
    const auto textAt = reinterpret_cast<std::uintptr_t>(text->data());
    const std::size_t textSize = text->capacity() + 1;
    text.reset();
    EXPECT_TRUE(memory_.ZeroBetween(textAt, kLinks, textSize)) << "delete";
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
    EXPECT_TRUE(memory_.ZeroBetween(oldAt, kLinks, oldSize)) << "the block realloc moved from";

    std::memset(grown, 'x', 4000);
    const auto shrunkAt = reinterpret_cast<std::uintptr_t>(grown);
    grown = static_cast<char*>(std::realloc(grown, 100));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(grown), shrunkAt);
    // Past the allocator's own fields at the start and the end of the part it gave back.
    EXPECT_TRUE(memory_.ZeroBetween(shrunkAt, 160, 3800)) << "the part a shrink cut off";
    std::free(grown);
}

}  // namespace
