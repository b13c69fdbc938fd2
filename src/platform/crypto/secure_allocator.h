#pragma once

#include <cstddef>
#include <limits>
#include <new>

#include "platform/crypto/locked_pool.h"
#include "platform/crypto/secure_wipe.h"

namespace Platform {

// Where secrets live: the locked pool of the process.
struct LockedPoolArena {
    static void* Allocate(std::size_t bytes) { return LockedPool::Process().Allocate(bytes); }
    static void Release(void* data, std::size_t bytes) noexcept { LockedPool::Process().Release(data, bytes); }
};

// An allocator that wipes every block before it gives it back, so whatever a container held is
// gone when its storage grows, moves or is released. Arena is the source of the storage (a test
// gives its own to look at released blocks).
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

    void deallocate(T* data, std::size_t count) noexcept {
        SecureWipe(data, count * sizeof(T));
        Arena::Release(data, count * sizeof(T));
    }

    template <typename U>
    struct rebind {
        using other = SecureAllocator<U, Arena>;
    };

    friend bool operator==(const SecureAllocator&, const SecureAllocator&) noexcept { return true; }
};

}  // namespace Platform
