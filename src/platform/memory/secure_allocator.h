#pragma once

#include <cstddef>
#include <limits>
#include <new>

#include "platform/memory/locked_pool.h"

namespace Platform {

// Where secrets live: the locked pool of the process, which wipes every block it takes back.
struct LockedPoolArena {
    static void* Allocate(std::size_t bytes) { return LockedPool::Process().Allocate(bytes); }
    static void Release(void* data) noexcept { LockedPool::Process().Release(data); }
};

// Where the screen's cells live: the same pool, in pages of their own that come first for locks.
struct ScreenArena {
    static void* Allocate(std::size_t bytes) { return LockedPool::Process().Allocate(bytes, LockedPool::Use::Screen); }
    static void Release(void* data) noexcept { LockedPool::Process().Release(data); }
};

// An allocator whose blocks are wiped when they are given back, so whatever a container held is
// gone when its storage grows, moves or is released. Arena is the source of the storage and wipes
// what it takes back (a test gives its own to look at released blocks).
template <typename T, typename Arena = LockedPoolArena>
class SecureAllocator {
public:
    using value_type = T;

    SecureAllocator() noexcept = default;
    template <typename U>
    SecureAllocator(const SecureAllocator<U, Arena>&) noexcept {}

    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= LockedPool::kAlignment);
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(Arena::Allocate(count * sizeof(T)));
    }

    void deallocate(T* data, std::size_t) noexcept { Arena::Release(data); }

    template <typename U>
    struct rebind {
        using other = SecureAllocator<U, Arena>;
    };

    friend bool operator==(const SecureAllocator&, const SecureAllocator&) noexcept { return true; }
};

}  // namespace Platform
