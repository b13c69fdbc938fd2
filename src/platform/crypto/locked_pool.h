#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform {

// Serves the storage of secrets from pages that are locked in memory (kept out of swap) and left
// out of core dumps. Small requests share chunks of pages, added as the secrets need them; a
// request larger than a quarter of a chunk gets pages of its own, given back to the system when it
// is released. When the system refuses to lock (RLIMIT_MEMLOCK), the pages are served all the same:
// still left out of dumps and wiped by their users, only no longer kept out of swap. Storage is
// handed out in multiples of 16 bytes, aligned to 16. Thread-safe. The pool does not wipe: its
// callers (SecureAllocator) wipe before they release.
class LockedPool {
public:
    static constexpr std::size_t kAlignment = 16;

    // chunkBytes: size of one chunk, rounded up to whole pages.
    explicit LockedPool(std::size_t chunkBytes = 256 * 1024);
    // Every allocation must have been released.
    ~LockedPool();
    LockedPool(const LockedPool&) = delete;
    LockedPool& operator=(const LockedPool&) = delete;

    // At least `bytes` bytes (a zero size counts as one); raises std::bad_alloc.
    void* Allocate(std::size_t bytes);
    // Gives back what Allocate returned for the same size. Never allocates.
    void Release(void* data, std::size_t bytes) noexcept;

    // Bytes of the pages that are locked in memory now, and of those the system refused to lock.
    std::size_t LockedBytes() const;
    std::size_t UnlockedBytes() const;

    // The pool of the whole process, created at its first use and never destroyed, so that
    // secrets held by static objects can be released at exit in any order.
    static LockedPool& Process();

private:
    struct Chunk {
        std::byte* base = nullptr;
        std::size_t size = 0;
        bool locked = false;
        std::vector<std::uint64_t> used;  // one bit for each kAlignment bytes
        std::size_t freeUnits = 0;
    };

    void* AllocateFromChunks(std::size_t units);
    void* AllocateOwnPages(std::size_t bytes);
    void ReleaseOwnPages(void* data) noexcept;
    void AddChunk();
    void Count(bool locked, std::size_t bytes, bool adding) noexcept;

    const std::size_t chunkBytes_;
    mutable std::mutex mutex_;
    std::vector<Chunk> chunks_;
    std::atomic<std::size_t> lockedBytes_ = 0;
    std::atomic<std::size_t> unlockedBytes_ = 0;
};

}  // namespace Platform
