// The global operator new and delete family, replaced so that every C++ allocation takes the free
// backstop's path (free_backstop.cpp): its blocks are wiped when they are deleted, and come from
// the child arena in a child that entered it. The standard library's own operators end in malloc
// and free too, but an allocator loaded with LD_PRELOAD may bring operators of its own that give
// blocks back to it directly. Linked into the executables with the backstop, never into a build
// with a sanitizer, which replaces these operators itself.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

void* Allocate(std::size_t size) {
    for (;;) {
        if (void* const block = ::malloc(size == 0 ? 1 : size)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    for (;;) {
        void* block = nullptr;
        if (::posix_memalign(&block, align, size == 0 ? 1 : size) == 0) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* AllocateAlignedOrNull(std::size_t size, std::align_val_t alignment) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedOrNull(size, alignment);
}

void operator delete(void* block) noexcept { ::free(block); }
void operator delete[](void* block) noexcept { ::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { ::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { ::free(block); }
void operator delete(void* block, std::size_t) noexcept { ::free(block); }
void operator delete[](void* block, std::size_t) noexcept { ::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { ::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { ::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { ::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { ::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { ::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { ::free(block); }
