// A malloc of its own, loaded with LD_PRELOAD before the C library's, as hardened or fast
// allocators are: the free backstop's tests run under it. Blocks are cut from one reserved mapping
// and never reused, so a freed block stays readable; its size lies in the 16 bytes before it. Like
// jemalloc, it brings its own operator new and delete family, whose delete gives a block back
// without passing through free.
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kReserved = std::size_t{1} << 34;
constexpr std::size_t kHeader = 16;

std::atomic<std::byte*> arena{nullptr};
std::atomic<std::size_t> used{0};

std::byte* Arena() {
    std::byte* base = arena.load();
    if (base == nullptr) {
        void* mapped = ::mmap(nullptr, kReserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) {
            return nullptr;
        }
        std::byte* expected = nullptr;
        if (!arena.compare_exchange_strong(expected, static_cast<std::byte*>(mapped))) {
            ::munmap(mapped, kReserved);
        }
        base = arena.load();
    }
    return base;
}

void* Take(std::size_t size, std::size_t alignment) {
    std::byte* const base = Arena();
    if (base == nullptr || size > kReserved || alignment > kReserved) {
        return nullptr;
    }
    alignment = alignment < kHeader ? kHeader : alignment;
    size = (size + kHeader - 1) / kHeader * kHeader;
    std::size_t old = used.load();
    std::size_t start = 0;
    do {
        start = (old + kHeader + alignment - 1) / alignment * alignment;
        if (start + size > kReserved) {
            return nullptr;
        }
    } while (!used.compare_exchange_weak(old, start + size));
    std::memcpy(base + start - kHeader, &size, sizeof(size));
    return base + start;
}

std::size_t SizeOf(void* block) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<std::byte*>(block) - kHeader, sizeof(size));
    return size;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return Take(size, kHeader); }

void free(void*) {}

void* calloc(std::size_t count, std::size_t size) {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return Take(total, kHeader);  // never-used pages are zero
}

void* realloc(void* block, std::size_t size) {
    if (block == nullptr) {
        return malloc(size);
    }
    if (size <= SizeOf(block)) {
        return block;
    }
    void* moved = malloc(size);
    if (moved != nullptr) {
        std::memcpy(moved, block, SizeOf(block));
    }
    return moved;
}

std::size_t malloc_usable_size(void* block) { return block == nullptr ? 0 : SizeOf(block); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return Take(size, alignment); }

void* memalign(std::size_t alignment, std::size_t size) { return Take(size, alignment); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* block = Take(size, alignment);
    if (block == nullptr) {
        return ENOMEM;
    }
    *out = block;
    return 0;
}

void* valloc(std::size_t size) { return Take(size, 4096); }

void* pvalloc(std::size_t size) { return Take((size + 4095) / 4096 * 4096, 4096); }

}  // extern "C"

// Taking a block back is doing nothing, as free does here: never through free.
void* operator new(std::size_t size) {
    if (void* block = Take(size, kHeader)) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size, kHeader); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size, kHeader); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = Take(size, static_cast<std::size_t>(alignment))) {
        return block;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void*) noexcept {}
void operator delete[](void*) noexcept {}
void operator delete(void*, std::size_t) noexcept {}
void operator delete[](void*, std::size_t) noexcept {}
void operator delete(void*, std::align_val_t) noexcept {}
void operator delete[](void*, std::align_val_t) noexcept {}
void operator delete(void*, std::size_t, std::align_val_t) noexcept {}
void operator delete[](void*, std::size_t, std::align_val_t) noexcept {}
