#include "platform/memory/locked_pool.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <new>

#include "platform/memory/secure_wipe.h"

namespace Platform {

namespace {

// Pages without blocks that are kept for what comes next, in chunks' worth.
constexpr std::size_t kKeptChunks = 16;

constexpr std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

std::size_t PageSize() {
    static const std::size_t size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
    }();
    return size;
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
    for (const auto& [base, mapping] : mappings_) {
        ::munmap(base, mapping.size);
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
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) {
        throw std::bad_alloc();
    }
    const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kAlignment);
    std::lock_guard lock(mutex_);
    void* const data = size > chunkBytes_ / 4 ? AllocateLarge(size) : AllocateInChunk(size);
    ++allocations_;
    return data;
}

void LockedPool::Release(void* data) noexcept {
    if (data == nullptr) {
        return;
    }
    std::lock_guard lock(mutex_);
    auto* const at = static_cast<std::byte*>(data);
    const auto found = blocks_.find(at);
    if (found == blocks_.end()) {
        std::abort();
    }
    const Block block = found->second;
    blocks_.erase(found);
    SecureWipe(at, block.size);
    if (block.mapping->large) {
        ReleaseLarge(at, block);
    } else {
        ReleaseInChunk(at, block);
    }
}

std::size_t LockedPool::LockedBytes() const { return lockedBytes_; }

std::size_t LockedPool::UnlockedBytes() const { return mappedBytes_ - lockedBytes_; }

std::uint64_t LockedPool::Allocations() const { return allocations_; }

std::size_t LockedPool::KeptLimit() const { return kKeptChunks * chunkBytes_; }

void* LockedPool::AllocateInChunk(std::size_t size) {
    auto fit = freeBySize_.lower_bound({size, nullptr});
    if (fit == freeBySize_.end()) {
        Mapping& chunk = MapNew(chunkBytes_, MappingKind::Chunk);
        try {
            AddFreeRange(chunk.base, chunk.size, &chunk);
        } catch (...) {
            Unmap(chunk);
            throw;
        }
        ++emptyChunks_;
        keptBytes_ += chunk.size;
        fit = freeBySize_.lower_bound({size, nullptr});
    }
    std::byte* const at = fit->second;
    const auto range = freeByStart_.find(at);
    Mapping* const chunk = range->second.second;
    blocks_.emplace(at, Block{size, chunk});
    // The rest of the range stays free; its nodes are reused, so nothing here can fail.
    const std::size_t rest = fit->first - size;
    if (rest == 0) {
        freeBySize_.erase(fit);
        freeByStart_.erase(range);
    } else {
        auto bySize = freeBySize_.extract(fit);
        bySize.value() = {rest, at + size};
        freeBySize_.insert(std::move(bySize));
        auto byStart = freeByStart_.extract(range);
        byStart.key() = at + size;
        byStart.mapped().first = rest;
        freeByStart_.insert(std::move(byStart));
    }
    if (chunk->usedBytes == 0) {
        --emptyChunks_;
        keptBytes_ -= chunk->size;
    }
    chunk->usedBytes += size;
    UsePages(*chunk, at, size);
    return at;
}

void* LockedPool::AllocateLarge(std::size_t size) {
    const std::size_t mappingSize = RoundUp(size, PageSize());
    // A kept mapping serves when it is no more than twice the size needed.
    const auto kept = keptLarge_.lower_bound({mappingSize, nullptr});
    Mapping* mapping = nullptr;
    if (kept != keptLarge_.end() && kept->first / 2 <= mappingSize) {
        mapping = &mappings_.at(kept->second);
        blocks_.emplace(mapping->base, Block{size, mapping});
        keptBytes_ -= kept->first;
        keptLarge_.erase(kept);
    } else {
        mapping = &MapNew(mappingSize, MappingKind::Large);
        try {
            blocks_.emplace(mapping->base, Block{size, mapping});
        } catch (...) {
            Unmap(*mapping);
            throw;
        }
    }
    mapping->usedBytes = size;
    UsePages(*mapping, mapping->base, size);
    return mapping->base;
}

void LockedPool::ReleaseInChunk(std::byte* at, const Block& block) {
    Mapping& chunk = *block.mapping;
    LeavePages(chunk, at, block.size);
    AddFreeRange(at, block.size, &chunk);
    chunk.usedBytes -= block.size;
    if (chunk.usedBytes != 0) {
        return;
    }
    // An empty chunk is kept for what comes next while the pool keeps little; one always is.
    if (emptyChunks_ == 0 || keptBytes_ + chunk.size <= KeptLimit()) {
        ++emptyChunks_;
        keptBytes_ += chunk.size;
        return;
    }
    freeBySize_.erase({chunk.size, chunk.base});
    freeByStart_.erase(chunk.base);
    Unmap(chunk);
}

void LockedPool::ReleaseLarge(std::byte* at, const Block& block) {
    Mapping& mapping = *block.mapping;
    LeavePages(mapping, at, block.size);
    mapping.usedBytes = 0;
    keptLarge_.emplace(mapping.size, mapping.base);
    keptBytes_ += mapping.size;
    // What is kept beyond a few chunks' worth goes back, the largest mappings first.
    while (keptBytes_ > KeptLimit() && !keptLarge_.empty()) {
        const auto largest = std::prev(keptLarge_.end());
        keptBytes_ -= largest->first;
        Mapping& unused = mappings_.at(largest->second);
        keptLarge_.erase(largest);
        Unmap(unused);
    }
}

void LockedPool::AddFreeRange(std::byte* at, std::size_t size, Mapping* chunk) {
    // Joined with the free neighbours in the same chunk (another chunk may be mapped right after).
    const auto next = freeByStart_.find(at + size);
    if (next != freeByStart_.end() && next->second.second == chunk) {
        freeBySize_.erase({next->second.first, next->first});
        size += next->second.first;
        freeByStart_.erase(next);
    }
    const auto after = freeByStart_.lower_bound(at);
    if (after != freeByStart_.begin()) {
        const auto previous = std::prev(after);
        if (previous->second.second == chunk && previous->first + previous->second.first == at) {
            auto bySize = freeBySize_.extract({previous->second.first, previous->first});
            previous->second.first += size;
            bySize.value().first = previous->second.first;
            freeBySize_.insert(std::move(bySize));
            return;
        }
    }
    freeByStart_.emplace(at, std::pair{size, chunk});
    freeBySize_.emplace(size, at);
}

LockedPool::Mapping& LockedPool::MapNew(std::size_t size, MappingKind kind) {
    Mapping mapping;
    mapping.size = size;
    mapping.large = kind == MappingKind::Large;
    mapping.pageUses.assign(size / PageSize(), 0);
    mapping.pageLocked.assign(size / PageSize(), false);
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Leaving the pages out of core dumps is worth having even where the kernel lacks the advice.
    ::madvise(mapped, size, MADV_DONTDUMP);
    mapping.base = static_cast<std::byte*>(mapped);
    try {
        Mapping& added = mappings_.emplace(mapping.base, std::move(mapping)).first->second;
        mappedBytes_ += size;
        return added;
    } catch (...) {
        ::munmap(mapped, size);
        throw;
    }
}

void LockedPool::Unmap(Mapping& mapping) noexcept {
    std::size_t locked = 0;
    for (std::size_t page = 0; page < mapping.pageLocked.size(); ++page) {
        locked += mapping.pageLocked[page];
    }
    // Only pages without blocks are unmapped.
    unusedLockedPages_ -= locked;
    lockedBytes_ -= locked * PageSize();
    mappedBytes_ -= mapping.size;
    ::munmap(mapping.base, mapping.size);
    mappings_.erase(mapping.base);
}

void LockedPool::UsePages(Mapping& mapping, std::byte* at, std::size_t size) noexcept {
    const std::size_t first = static_cast<std::size_t>(at - mapping.base) / PageSize();
    const std::size_t end = (static_cast<std::size_t>(at - mapping.base) + size - 1) / PageSize() + 1;
    std::size_t run = 0;
    for (std::size_t page = first; page < end; ++page) {
        if (mapping.pageUses[page]++ != 0) {
            continue;
        }
        if (mapping.pageLocked[page]) {
            --unusedLockedPages_;
            continue;
        }
        // Runs of pages to lock are locked with one call each.
        if (page + 1 < end && mapping.pageUses[page + 1] == 0 && !mapping.pageLocked[page + 1]) {
            ++run;
            continue;
        }
        LockRun(mapping, page - run, run + 1);
        run = 0;
    }
}

void LockedPool::LeavePages(Mapping& mapping, std::byte* at, std::size_t size) noexcept {
    const std::size_t first = static_cast<std::size_t>(at - mapping.base) / PageSize();
    const std::size_t end = (static_cast<std::size_t>(at - mapping.base) + size - 1) / PageSize() + 1;
    for (std::size_t page = first; page < end; ++page) {
        if (--mapping.pageUses[page] == 0 && mapping.pageLocked[page]) {
            ++unusedLockedPages_;
        }
    }
}

void LockedPool::LockRun(Mapping& mapping, std::size_t first, std::size_t count) noexcept {
    const std::size_t page = PageSize();
    const auto lock = [&](std::size_t from, std::size_t pages) {
        if (::mlock(mapping.base + from * page, pages * page) != 0) {
            return false;
        }
        for (std::size_t i = from; i < from + pages; ++i) {
            mapping.pageLocked[i] = true;
        }
        lockedBytes_ += pages * page;
        return true;
    };
    if (lock(first, count) || (GiveUpUnusedLocks() && lock(first, count))) {
        return;
    }
    // As much of the run as the limit still allows.
    for (std::size_t i = first; i < first + count && lock(i, 1); ++i) {
    }
}

bool LockedPool::GiveUpUnusedLocks() noexcept {
    if (unusedLockedPages_ == 0) {
        return false;
    }
    const std::size_t page = PageSize();
    for (auto& [base, mapping] : mappings_) {
        for (std::size_t i = 0; i < mapping.pageUses.size(); ++i) {
            if (mapping.pageLocked[i] && mapping.pageUses[i] == 0) {
                ::munlock(base + i * page, page);
                mapping.pageLocked[i] = false;
                lockedBytes_ -= page;
            }
        }
    }
    unusedLockedPages_ = 0;
    return true;
}

}  // namespace Platform
