#pragma once

#include <cstddef>

namespace Platform {

// The heap of a child process made by fork() to work on a secret (the QR search): locks are not
// inherited across fork, and the C library's heap is neither locked nor left out of core dumps.
// Entered first thing in the child, the arena serves every heap block the process allocates from
// then on — through malloc and through operator new, whatever library asks, since the free
// backstop routes both families here — out of one reserved mapping that is left out of core dumps,
// locked as far as the limit allows, and wiped wherever a block is given back.
//
// Once entered, the arena makes only memory calls (mprotect, mlock), so the child may confine
// itself afterwards. Builds without the free backstop (sanitizers, fuzzers) keep their own heap.
class ChildArena {
public:
    static constexpr std::size_t kAlignment = 16;

    // In the child, before anything is derived from the secret: locks again the no-dump mappings
    // the child inherited (the locked pool's pages, which its copy of the pool counts as locked),
    // as far as the limit allows, and turns the arena on. Reads /proc/self/smaps for that. Does
    // nothing when the address space cannot be reserved: the process's heap serves on.
    static void Enter() noexcept;

    // Whether the arena serves this process's heap.
    static bool Active() noexcept;
    // Whether the block lies in the arena.
    static bool Owns(const void* block) noexcept;

    // At least `size` bytes, aligned to `alignment` (a power of two; at least kAlignment is
    // given), all zero; null when the reservation is used up.
    static void* Allocate(std::size_t size, std::size_t alignment) noexcept;
    // Wipes a block Allocate returned and keeps it for reuse.
    static void Release(void* block) noexcept;
    // What the caller may use of a block Allocate returned.
    static std::size_t UsableSize(const void* block) noexcept;
    // A block of `size` bytes holding the block's first bytes: the block itself when it is large
    // enough (what lies past `size` is wiped), else a new one, the old one released; null (the
    // block kept) when no memory is left.
    static void* Reallocate(void* block, std::size_t size) noexcept;
};

}  // namespace Platform
