#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

namespace Platform {

// Serves the storage of secrets from a few chunks of pages that are locked in memory (kept out of
// swap) and left out of core dumps. Chunks are added one at a time, up to maxChunks, as the secrets
// need them; when the system refuses to lock a chunk (RLIMIT_MEMLOCK), requests that do not fit,
// and requests larger than a quarter of a chunk, get ordinary memory instead, silently. Storage is
// handed out in multiples of 16 bytes, aligned to 16. Thread-safe. The pool does not wipe:
// its callers (SecureAllocator) wipe before they release.
class LockedPool {
public:
    static constexpr std::size_t kAlignment = 16;

    // chunkBytes: size of one chunk, rounded up to whole pages.
    explicit LockedPool(std::size_t chunkBytes = 256 * 1024, std::size_t maxChunks = 4);
    // Every allocation must have been released.
    ~LockedPool();
    LockedPool(const LockedPool&) = delete;
    LockedPool& operator=(const LockedPool&) = delete;

    // At least `bytes` bytes (a zero size counts as one); raises std::bad_alloc.
    void* Allocate(std::size_t bytes);
    // Gives back what Allocate returned for the same size.
    void Release(void* data, std::size_t bytes) noexcept;

    // Bytes of the chunks that are locked in memory now.
    std::size_t LockedBytes() const;

    // The pool of the whole process, created at its first use and never destroyed, so that
    // secrets held by static objects can be released at exit in any order.
    static LockedPool& Process();

private:
    struct Chunk {
        std::byte* base = nullptr;
        std::size_t size = 0;
        std::map<std::size_t, std::size_t> freeBlocks;  // offset -> size, ordered by address
    };

    void* AllocateFromChunks(std::size_t bytes);
    bool AddChunk();

    const std::size_t chunkBytes_;
    const std::size_t maxChunks_;
    mutable std::mutex mutex_;
    std::vector<Chunk> chunks_;
    bool lockingRefused_ = false;
};

}  // namespace Platform
