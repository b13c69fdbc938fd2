// The backstop for what third-party code copies: the QR encoder and decoder, OpenSSL, utf8proc and
// the standard library keep secrets in blocks of their own, which they free unwiped. The program
// replaces the C library's free and realloc, so every heap block is wiped before it is given back,
// whoever allocated it. C++ deallocation is covered too: the standard library's operator delete
// family ends in free. Linked into the executables only; builds with a sanitizer or the fuzzer
// leave it out, since those bring an allocator of their own.
//
// The blocks belong to whichever malloc is in use (the C library's, or one loaded before it with
// LD_PRELOAD): they go back to that allocator's own free and realloc, found behind this one. A
// block's size is asked of the same allocator; one that cannot tell it gets its blocks back
// unwiped, since a size asked of another allocator would be wrong.
#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace {

using MallocFunction = void* (*)(std::size_t);
using FreeFunction = void (*)(void*);
using ReallocFunction = void* (*)(void*, std::size_t);
using UsableSizeFunction = std::size_t (*)(void*);

struct NextAllocator {
    MallocFunction malloc = nullptr;
    FreeFunction free = nullptr;
    ReallocFunction realloc = nullptr;
    UsableSizeFunction usableSize = nullptr;  // null when that allocator cannot tell a block's size
};

// Whether two functions come from the same loaded object.
bool SameObject(void* a, void* b) {
    Dl_info first{};
    Dl_info second{};
    return ::dladdr(a, &first) != 0 && ::dladdr(b, &second) != 0 && first.dli_fbase == second.dli_fbase;
}

enum class State { Unresolved, Resolving, Resolved };
std::atomic<State> state{State::Unresolved};
thread_local bool resolvingHere = false;
NextAllocator next;

// The allocator behind this one, looked up at the first call. The lookup may free blocks itself:
// those calls find no allocator yet (null); other threads wait for it.
const NextAllocator* Next() {
    if (state.load(std::memory_order_acquire) == State::Resolved) {
        return &next;
    }
    if (resolvingHere) {
        return nullptr;
    }
    State expected = State::Unresolved;
    if (state.compare_exchange_strong(expected, State::Resolving, std::memory_order_acquire)) {
        resolvingHere = true;
        next.malloc = reinterpret_cast<MallocFunction>(::dlsym(RTLD_NEXT, "malloc"));
        next.free = reinterpret_cast<FreeFunction>(::dlsym(RTLD_NEXT, "free"));
        next.realloc = reinterpret_cast<ReallocFunction>(::dlsym(RTLD_NEXT, "realloc"));
        void* const usable = ::dlsym(RTLD_NEXT, "malloc_usable_size");
        if (usable != nullptr && SameObject(usable, reinterpret_cast<void*>(next.malloc))) {
            next.usableSize = reinterpret_cast<UsableSizeFunction>(usable);
        }
        resolvingHere = false;
        state.store(State::Resolved, std::memory_order_release);
        return &next;
    }
    while (state.load(std::memory_order_acquire) != State::Resolved) {
    }
    return &next;
}

// Wipes the block as far as its allocator says it reaches, from `from` on.
void Wipe(const NextAllocator& allocator, void* block, std::size_t from) {
    if (allocator.usableSize != nullptr) {
        const std::size_t usable = allocator.usableSize(block);
        if (usable > from) {
            explicit_bzero(static_cast<unsigned char*>(block) + from, usable - from);
        }
    }
}

}  // namespace

extern "C" {

void free(void* block) noexcept {
    const NextAllocator* allocator = Next();
    // A block freed while the allocator is looked up is left to the process: a few bytes, once.
    if (block == nullptr || allocator == nullptr) {
        return;
    }
    Wipe(*allocator, block, 0);
    allocator->free(block);
}

// The allocator's realloc gives back a moved or shrunk block without a wipe: a block that must
// grow is copied here instead, and what a shrink cuts off is wiped first.
void* realloc(void* block, std::size_t size) noexcept {
    const NextAllocator* allocator = Next();
    if (allocator == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    if (block == nullptr) {
        return allocator->malloc(size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    if (allocator->usableSize == nullptr) {
        return allocator->realloc(block, size);
    }
    const std::size_t usable = allocator->usableSize(block);
    if (size <= usable) {
        Wipe(*allocator, block, size);
        return allocator->realloc(block, size);
    }
    void* moved = allocator->malloc(size);
    if (moved != nullptr) {
        memcpy(moved, block, usable);
        free(block);
    }
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

}  // extern "C"
