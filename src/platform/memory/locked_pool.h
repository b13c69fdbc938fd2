#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

// Serves the storage of secrets from pages that are locked in memory (kept out of swap) and left
// out of core dumps. Small requests share chunks of pages and are placed best-fit among the free
// ranges, kept by size; a request larger than a quarter of a chunk gets a mapping of its own. Up to
// sixteen chunks' worth of pages without blocks (empty chunks, large mappings) are kept for what
// comes next; more go back to the system. Once its pages exist, the pool makes no system call:
// allocation and release cost O(log n) in the blocks held.
//
// A page is locked when a block first lies on it and stays locked while it is mapped. When the
// system refuses to lock more (RLIMIT_MEMLOCK), the locks of pages that hold no block are given
// up for it; what still does not fit is served all the same, left out of dumps and wiped, only no
// longer kept out of swap. The screen's storage has its own pages and comes first: a screen page
// that cannot be locked takes the lock of a page that holds other secrets, and a screen page never
// gives its lock up while it holds a block. So at a low limit what is on screen is locked before
// anything else, and among the rest what was in use first.
//
// Storage is handed out in multiples of 16 bytes, aligned to 16, and wiped when it is released:
// every free byte of the pool is zero. Releasing allocates nothing, so it cannot fail. Thread-safe.
class LockedPool {
public:
    static constexpr std::size_t kAlignment = 16;

    // What a block holds: a secret, or the screen (which has the first claim on locks).
    enum class Use { Secret, Screen };

    // chunkBytes: size of one chunk, rounded up to whole pages.
    explicit LockedPool(std::size_t chunkBytes = 256 * 1024);
    // Every allocation must have been released.
    ~LockedPool();
    LockedPool(const LockedPool&) = delete;
    LockedPool& operator=(const LockedPool&) = delete;

    // At least `bytes` bytes (a zero size counts as one); raises std::bad_alloc.
    void* Allocate(std::size_t bytes, Use use = Use::Secret);
    // Wipes a block Allocate returned and takes it back. Any other pointer aborts the process:
    // storage of a secret that the pool does not know cannot be wiped, and a pointer released twice
    // means a block is already someone else's.
    void Release(void* data) noexcept;

    // Bytes of the pages that are locked in memory now, and of the pages mapped but not locked.
    std::size_t LockedBytes() const;
    std::size_t UnlockedBytes() const;
    // Blocks handed out since the pool was made: storage that should be reused can be counted.
    std::uint64_t Allocations() const;

    // The pool of the whole process, created at its first use and never destroyed, so that
    // secrets held by static objects can be released at exit in any order.
    static LockedPool& Process();

private:
    using Range = std::pair<std::size_t, std::byte*>;  // size, start: ordered for best fit
    using Ranges = std::set<Range>;
    struct Mapping {
        std::byte* base = nullptr;
        std::size_t size = 0;
        bool large = false;
        Use use = Use::Secret;
        std::size_t usedBytes = 0;
        std::vector<std::uint32_t> pageUses;  // blocks on each page
        std::vector<bool> pageLocked;
        // A large mapping's entry among the kept ones, made with it, so keeping it allocates nothing.
        Ranges::node_type keptEntry;
    };
    struct Block {
        std::size_t size;
        Mapping* mapping;
    };
    using FreeByStart = std::map<std::byte*, std::pair<std::size_t, Mapping*>>;

    void* AllocateInChunk(std::size_t size, Use use);
    void* AllocateLarge(std::size_t size, Use use);
    void ReleaseInChunk(std::byte* at, const Block& block) noexcept;
    void ReleaseLarge(std::byte* at, const Block& block) noexcept;
    std::size_t KeptLimit() const;
    // Free ranges are entered and removed with nodes kept in reserve: a release adds at most one
    // range, and there are spare nodes for one per block held.
    void ReserveRangeNodes(std::size_t count);
    void AddFreeRange(std::byte* at, std::size_t size, Mapping* chunk) noexcept;
    void InsertFreeRange(std::byte* at, std::size_t size, Mapping* chunk) noexcept;
    void RemoveFreeRange(FreeByStart::iterator range) noexcept;
    // A chunk holds many small blocks; a large mapping holds one block.
    enum class MappingKind { Chunk, Large };
    Mapping& MapNew(std::size_t size, MappingKind kind, Use use);
    void Unmap(Mapping& mapping) noexcept;
    // Counts the pages of a block as used, locking those that were not yet; the reverse.
    void UsePages(Mapping& mapping, std::byte* at, std::size_t size) noexcept;
    void LeavePages(Mapping& mapping, std::byte* at, std::size_t size) noexcept;
    void LockRun(Mapping& mapping, std::size_t first, std::size_t count) noexcept;
    // Unlocks every locked page that holds no block; false when there was none.
    bool GiveUpUnusedLocks() noexcept;
    // Unlocks up to `pages` locked pages that hold secrets, for the screen; false when there was none.
    bool TakeLocksOfSecrets(std::size_t pages) noexcept;

    const std::size_t chunkBytes_;
    mutable std::mutex mutex_;
    std::map<std::byte*, Mapping> mappings_;
    std::unordered_map<std::byte*, Block> blocks_;
    // Free ranges of the chunks, by start (to join neighbours) and, for each use, by size (to choose).
    FreeByStart freeByStart_;
    Ranges freeBySize_[2];
    std::vector<FreeByStart::node_type> spareByStart_;
    std::vector<Ranges::node_type> spareBySize_;
    std::size_t rangeNodes_ = 0;  // made so far; the spare lists have room for all of them
    std::size_t chunkBlocks_ = 0;
    // Large mappings that hold no block, for each use by size; with the empty chunks, what the pool keeps.
    Ranges keptLarge_[2];
    std::size_t emptyChunks_ = 0;
    std::size_t keptBytes_ = 0;
    std::size_t unusedLockedPages_ = 0;
    std::atomic<std::size_t> lockedBytes_ = 0;
    std::atomic<std::size_t> mappedBytes_ = 0;
    std::atomic<std::uint64_t> allocations_ = 0;
};

}  // namespace Platform
