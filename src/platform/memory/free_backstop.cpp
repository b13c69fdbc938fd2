// The backstop for what third-party code copies: the QR encoder and decoder, OpenSSL, utf8proc and
// the standard library keep secrets in blocks of their own, which they free unwiped. The program
// replaces the C library's allocation functions, so every heap block is wiped before it is given
// back, whoever allocated it; the global operator new and delete family is replaced beside them
// (operator_new.cpp) and ends here, so an allocator with a delete of its own cannot bypass the
// wipe. In a child process that has entered the child arena, every block comes from the arena:
// locked, left out of dumps and wiped. Linked into the executables only; builds with a sanitizer or
// the fuzzer leave it out, since those bring an allocator of their own.
//
// The blocks belong to whichever malloc is in use (the C library's, or one loaded before it with
// LD_PRELOAD): they go back to that allocator's own functions, found behind these. A block's size
// is asked of the same allocator; one that cannot tell it gets its blocks back unwiped, since a
// size asked of another allocator would be wrong.
#include <dlfcn.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/memory/child_arena.h"

using Platform::ChildArena;

namespace {

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using FreeFunction = void (*)(void*);
using ReallocFunction = void* (*)(void*, std::size_t);
using AlignedFunction = int (*)(void**, std::size_t, std::size_t);
using UsableSizeFunction = std::size_t (*)(void*);

struct NextAllocator {
    MallocFunction malloc = nullptr;
    CallocFunction calloc = nullptr;
    FreeFunction free = nullptr;
    ReallocFunction realloc = nullptr;
    AlignedFunction posixMemalign = nullptr;
    UsableSizeFunction usableSize = nullptr;  // null when that allocator cannot tell a block's size
};

// Whether two functions come from the same loaded object.
bool SameObject(void* a, void* b) {
    Dl_info first{};
    Dl_info second{};
    return ::dladdr(a, &first) != 0 && ::dladdr(b, &second) != 0 && first.dli_fbase == second.dli_fbase;
}

// What is asked for while the allocator behind is looked up (the lookup may allocate): cut from
// this buffer, never given back. Each block is preceded by its size.
constexpr std::size_t kBootstrapHeader = 16;
alignas(16) std::byte bootstrap[4096];
std::atomic<std::size_t> bootstrapUsed{0};

bool InBootstrap(const void* block) {
    const auto* const at = static_cast<const std::byte*>(block);
    return at >= bootstrap && at < bootstrap + sizeof bootstrap;
}

void* BootstrapAllocate(std::size_t size) {
    if (size > sizeof bootstrap) {
        return nullptr;
    }
    const std::size_t slot = kBootstrapHeader + (size + 15) / 16 * 16;
    const std::size_t at = bootstrapUsed.fetch_add(slot);
    if (at + slot > sizeof bootstrap) {
        return nullptr;
    }
    ::memcpy(bootstrap + at, &size, sizeof size);
    return bootstrap + at + kBootstrapHeader;
}

std::size_t BootstrapSize(const void* block) {
    std::size_t size = 0;
    ::memcpy(&size, static_cast<const std::byte*>(block) - kBootstrapHeader, sizeof size);
    return size;
}

enum class State { Unresolved, Resolving, Resolved };
std::atomic<State> state{State::Unresolved};
thread_local bool resolvingHere = false;
NextAllocator next;

// The allocator behind this one, looked up at the first call. Calls made by the lookup itself find
// no allocator yet (null); other threads wait for it.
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
        next.calloc = reinterpret_cast<CallocFunction>(::dlsym(RTLD_NEXT, "calloc"));
        next.free = reinterpret_cast<FreeFunction>(::dlsym(RTLD_NEXT, "free"));
        next.realloc = reinterpret_cast<ReallocFunction>(::dlsym(RTLD_NEXT, "realloc"));
        next.posixMemalign = reinterpret_cast<AlignedFunction>(::dlsym(RTLD_NEXT, "posix_memalign"));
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

void* FromArena(std::size_t size, std::size_t alignment) {
    void* const block = ChildArena::Allocate(size, alignment);
    if (block == nullptr) {
        errno = ENOMEM;
    }
    return block;
}

// A block of the allocator behind, moved into the child arena.
void* MoveToArena(void* block, std::size_t size, std::size_t held) {
    void* const moved = FromArena(size, ChildArena::kAlignment);
    if (moved != nullptr) {
        ::memcpy(moved, block, std::min(size, held));
        free(block);
    }
    return moved;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    if (ChildArena::Active()) {
        return FromArena(size, ChildArena::kAlignment);
    }
    const NextAllocator* allocator = Next();
    return allocator == nullptr ? BootstrapAllocate(size) : allocator->malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    // The arena's and the bootstrap buffer's free bytes are all zero.
    if (ChildArena::Active()) {
        return FromArena(total, ChildArena::kAlignment);
    }
    const NextAllocator* allocator = Next();
    return allocator == nullptr ? BootstrapAllocate(total) : allocator->calloc(count, size);
}

void free(void* block) noexcept {
    if (block == nullptr || InBootstrap(block)) {
        return;
    }
    if (ChildArena::Owns(block)) {
        ChildArena::Release(block);
        return;
    }
    const NextAllocator* allocator = Next();
    if (allocator == nullptr) {
        return;
    }
    Wipe(*allocator, block, 0);
    allocator->free(block);
}

// The allocator's realloc gives back a moved or shrunk block without a wipe, and may move a block
// it shrinks: it is never asked. A block that must grow is copied here instead; one that shrinks
// has what it cuts off wiped and stays, unless it would keep more than twice what it holds, when it
// is copied too.
void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return malloc(size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    if (ChildArena::Owns(block)) {
        void* const moved = ChildArena::Reallocate(block, size);
        if (moved == nullptr) {
            errno = ENOMEM;
        }
        return moved;
    }
    if (InBootstrap(block)) {
        void* const moved = malloc(size);
        if (moved != nullptr) {
            ::memcpy(moved, block, std::min(size, BootstrapSize(block)));
        }
        return moved;
    }
    const NextAllocator* allocator = Next();
    if (allocator == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    if (allocator->usableSize == nullptr) {
        return allocator->realloc(block, size);
    }
    const std::size_t usable = allocator->usableSize(block);
    if (ChildArena::Active()) {
        return MoveToArena(block, size, usable);
    }
    if (size <= usable) {
        Wipe(*allocator, block, size);
        if (size >= usable / 2) {
            return block;
        }
    }
    void* moved = allocator->malloc(size);
    if (moved != nullptr) {
        ::memcpy(moved, block, std::min(size, usable));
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

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    if (ChildArena::Active()) {
        void* const block = ChildArena::Allocate(size, alignment);
        if (block == nullptr) {
            return ENOMEM;
        }
        *out = block;
        return 0;
    }
    const NextAllocator* allocator = Next();
    return allocator == nullptr ? ENOMEM : allocator->posixMemalign(out, alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    void* block = nullptr;
    const int failure = posix_memalign(&block, std::max(alignment, sizeof(void*)), size);
    if (failure != 0) {
        errno = failure;
        return nullptr;
    }
    return block;
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return aligned_alloc(alignment, size); }

void* valloc(std::size_t size) noexcept {
    return aligned_alloc(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size) noexcept {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return aligned_alloc(page, (size + page - 1) / page * page);
}

std::size_t malloc_usable_size(void* block) noexcept {
    if (block == nullptr) {
        return 0;
    }
    if (InBootstrap(block)) {
        return BootstrapSize(block);
    }
    if (ChildArena::Owns(block)) {
        return ChildArena::UsableSize(block);
    }
    const NextAllocator* allocator = Next();
    return allocator == nullptr || allocator->usableSize == nullptr ? 0 : allocator->usableSize(block);
}

}  // extern "C"
