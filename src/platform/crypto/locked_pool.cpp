#include "platform/crypto/locked_pool.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <new>

namespace Platform {

namespace {

constexpr std::size_t kUnitsPerWord = 64;

constexpr std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

std::size_t PageSize() {
    static const std::size_t size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
    }();
    return size;
}

std::size_t UnitsOf(std::size_t bytes) { return RoundUp(bytes == 0 ? 1 : bytes, LockedPool::kAlignment) / LockedPool::kAlignment; }

// Pages out of core dumps and, where the system allows, locked in memory. A refused lock keeps the
// pages: losing them would only move the secret to ordinary memory, which is worse.
struct Pages {
    std::byte* base;
    bool locked;
};

Pages MapPages(std::size_t size) {
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Leaving the pages out of core dumps is worth having even where the kernel lacks the advice.
    ::madvise(mapped, size, MADV_DONTDUMP);
    const bool locked = ::mlock(mapped, size) == 0;
    return {static_cast<std::byte*>(mapped), locked};
}

void UnmapPages(std::byte* base, std::size_t size, bool locked) noexcept {
    if (locked) {
        ::munlock(base, size);
    }
    ::munmap(base, size);
}

// What a block with pages of its own keeps in front of the caller's bytes.
struct OwnPagesHeader {
    std::size_t size;
    bool locked;
};
constexpr std::size_t kHeaderBytes = RoundUp(sizeof(OwnPagesHeader), LockedPool::kAlignment);

bool IsUsed(const std::vector<std::uint64_t>& used, std::size_t unit) {
    return (used[unit / kUnitsPerWord] >> (unit % kUnitsPerWord)) & 1u;
}

void Mark(std::vector<std::uint64_t>& used, std::size_t first, std::size_t count, bool inUse) noexcept {
    for (std::size_t unit = first; unit < first + count; ++unit) {
        const std::uint64_t bit = std::uint64_t{1} << (unit % kUnitsPerWord);
        if (inUse) {
            used[unit / kUnitsPerWord] |= bit;
        } else {
            used[unit / kUnitsPerWord] &= ~bit;
        }
    }
}

// First run of `count` free units, or the number of units when there is none. Whole words are
// stepped over at once, so a full stretch costs one look per 64 units.
std::size_t FindFreeRun(const std::vector<std::uint64_t>& used, std::size_t units, std::size_t count) {
    std::size_t run = 0;
    std::size_t start = 0;
    for (std::size_t unit = 0; unit < units;) {
        if (unit % kUnitsPerWord == 0 && unit + kUnitsPerWord <= units) {
            const std::uint64_t word = used[unit / kUnitsPerWord];
            if (word == ~std::uint64_t{0}) {
                run = 0;
                unit += kUnitsPerWord;
                continue;
            }
            if (word == 0) {
                if (run == 0) {
                    start = unit;
                }
                run += kUnitsPerWord;
                unit += kUnitsPerWord;
                if (run >= count) {
                    return start;
                }
                continue;
            }
        }
        if (IsUsed(used, unit)) {
            run = 0;
        } else {
            if (run == 0) {
                start = unit;
            }
            if (++run >= count) {
                return start;
            }
        }
        ++unit;
    }
    return units;
}

// Holds the process pool without ever destroying it: static secret holders may release their
// storage after every other static object is gone.
union ProcessPoolHolder {
    LockedPool pool;
    ProcessPoolHolder() : pool() {}
    ~ProcessPoolHolder() {}
};

}  // namespace

LockedPool::LockedPool(std::size_t chunkBytes) : chunkBytes_(RoundUp(chunkBytes == 0 ? 1 : chunkBytes, PageSize())) {}

LockedPool::~LockedPool() {
    for (const Chunk& chunk : chunks_) {
        UnmapPages(chunk.base, chunk.size, chunk.locked);
    }
}

LockedPool& LockedPool::Process() {
    static ProcessPoolHolder holder;
    // A child made by fork() may take storage for secrets: no other thread holds the pool's lock
    // at that moment, so the child's copy of it is free.
    static const bool forkSafe = [] {
        return ::pthread_atfork([] { Process().mutex_.lock(); }, [] { Process().mutex_.unlock(); },
                                [] { Process().mutex_.unlock(); }) == 0;
    }();
    static_cast<void>(forkSafe);
    return holder.pool;
}

void* LockedPool::Allocate(std::size_t bytes) {
    const std::size_t units = UnitsOf(bytes);
    if (units * kAlignment > chunkBytes_ / 4) {
        return AllocateOwnPages(units * kAlignment);
    }
    std::lock_guard lock(mutex_);
    if (void* data = AllocateFromChunks(units)) {
        return data;
    }
    AddChunk();
    return AllocateFromChunks(units);
}

void LockedPool::Release(void* data, std::size_t bytes) noexcept {
    if (data == nullptr) {
        return;
    }
    const std::size_t units = UnitsOf(bytes);
    if (units * kAlignment > chunkBytes_ / 4) {
        ReleaseOwnPages(data);
        return;
    }
    std::lock_guard lock(mutex_);
    auto* const at = static_cast<std::byte*>(data);
    const auto chunk = std::find_if(chunks_.begin(), chunks_.end(), [at](const Chunk& c) {
        return at >= c.base && at < c.base + c.size;
    });
    if (chunk == chunks_.end()) {
        return;
    }
    Mark(chunk->used, static_cast<std::size_t>(at - chunk->base) / kAlignment, units, false);
    chunk->freeUnits += units;
    // An empty chunk goes back to the system when another empty one is kept for what comes next.
    const auto empty = [](const Chunk& c) { return c.freeUnits == c.size / kAlignment; };
    if (empty(*chunk) && std::count_if(chunks_.begin(), chunks_.end(), empty) > 1) {
        UnmapPages(chunk->base, chunk->size, chunk->locked);
        Count(chunk->locked, chunk->size, false);
        chunks_.erase(chunk);
    }
}

std::size_t LockedPool::LockedBytes() const { return lockedBytes_; }

std::size_t LockedPool::UnlockedBytes() const { return unlockedBytes_; }

void* LockedPool::AllocateFromChunks(std::size_t units) {
    for (Chunk& chunk : chunks_) {
        if (chunk.freeUnits < units) {
            continue;
        }
        const std::size_t chunkUnits = chunk.size / kAlignment;
        const std::size_t first = FindFreeRun(chunk.used, chunkUnits, units);
        if (first == chunkUnits) {
            continue;
        }
        Mark(chunk.used, first, units, true);
        chunk.freeUnits -= units;
        return chunk.base + first * kAlignment;
    }
    return nullptr;
}

void LockedPool::AddChunk() {
    Chunk chunk;
    chunk.used.assign(chunkBytes_ / kAlignment / kUnitsPerWord + 1, 0);
    chunks_.reserve(chunks_.size() + 1);
    const Pages pages = MapPages(chunkBytes_);
    chunk.base = pages.base;
    chunk.size = chunkBytes_;
    chunk.locked = pages.locked;
    chunk.freeUnits = chunkBytes_ / kAlignment;
    chunks_.push_back(std::move(chunk));
    Count(pages.locked, chunkBytes_, true);
}

void* LockedPool::AllocateOwnPages(std::size_t bytes) {
    const std::size_t size = RoundUp(kHeaderBytes + bytes, PageSize());
    const Pages pages = MapPages(size);
    new (pages.base) OwnPagesHeader{size, pages.locked};
    Count(pages.locked, size, true);
    return pages.base + kHeaderBytes;
}

void LockedPool::ReleaseOwnPages(void* data) noexcept {
    std::byte* const base = static_cast<std::byte*>(data) - kHeaderBytes;
    const OwnPagesHeader header = *std::launder(reinterpret_cast<OwnPagesHeader*>(base));
    UnmapPages(base, header.size, header.locked);
    Count(header.locked, header.size, false);
}

void LockedPool::Count(bool locked, std::size_t bytes, bool adding) noexcept {
    std::atomic<std::size_t>& counter = locked ? lockedBytes_ : unlockedBytes_;
    if (adding) {
        counter += bytes;
    } else {
        counter -= bytes;
    }
}

}  // namespace Platform
