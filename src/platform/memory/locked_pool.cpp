/*
 * Allocate and Release take the mutex. Allocate either splits a best-fit free range of a chunk or
 * gives the request a mapping of its own, and Release wipes the block and sends it to the matching
 * release path. Both paths count blocks per page through UsePages and LeavePages: a page is locked
 * when its first block arrives, and LockRun falls back first to freeing idle locks and then, for
 * the screen, to taking the locks of secret pages. Free ranges sit in two indexes, by start and by
 * size. Their nodes come from spare lists that ReserveRangeNodes fills before anything changes, so
 * the release side never allocates. Mappings without blocks are counted in keptBytes_ and trimmed
 * against KeptLimit.
 */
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

// Rounds up to a multiple of unit: RoundUp(5000, 4096) gives 8192. Allocate keeps its argument at
// most half the range, so value + unit - 1 cannot wrap there.
constexpr std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

// Picks the slot of the two-element arrays: Screen is 1, Secret is 0.
constexpr std::size_t Index(LockedPool::Use use) { return use == LockedPool::Use::Screen ? 1 : 0; }

// Asked once and cached; 4096 is used when sysconf reports an error or zero.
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
    // A union never destroys its member implicitly, and this destructor is empty, so the pool
    // outlives static destruction.
    ~ProcessPoolHolder() {}
};

}  // namespace

// A zero size is taken as one byte, so the smallest chunk is one page; with 4096-byte pages, 1000
// becomes 4096 and the default 262144 stays as it is.
LockedPool::LockedPool(std::size_t chunkBytes) : chunkBytes_(RoundUp(chunkBytes == 0 ? 1 : chunkBytes, PageSize())) {}

// Returns every mapping to the system without wiping, so any block still handed out is not cleared
// here.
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
        // Registered once; each handler calls Process() again, which is fully initialized by the
        // time fork runs.
        return ::pthread_atfork([] { Process().mutex_.lock(); }, [] { Process().mutex_.unlock(); },
                                [] { Process().mutex_.unlock(); }) == 0;
    }();
    // Only the registration matters; the result is read to mark it used.
    static_cast<void>(forkSafe);
    return holder.pool;
}

void* LockedPool::Allocate(std::size_t bytes, Use use) {
    // Keeps RoundUp below from wrapping: bytes + 15 fits for any size up to half the range.
    if (bytes > std::numeric_limits<std::size_t>::max() / 2) {
        throw std::bad_alloc();
    }
    // 20 bytes become 32 and 0 becomes 16, so every block is a multiple of kAlignment.
    const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kAlignment);
    std::lock_guard lock(mutex_);
    // With the default chunk of 262144 bytes the threshold is 65536: a 65536-byte request goes
    // into a chunk, and 65552 bytes get a mapping of their own.
    void* const data = size > chunkBytes_ / 4 ? AllocateLarge(size, use) : AllocateInChunk(size, use);
    // Reached only when nothing threw, so failed requests are not counted.
    ++allocations_;
    return data;
}

void LockedPool::Release(void* data) noexcept {
    if (data == nullptr) {
        return;
    }
    std::lock_guard lock(mutex_);
    auto* const at = static_cast<std::byte*>(data);
    // Only exact block starts are keys; an interior or already released pointer is not found.
    const auto found = blocks_.find(at);
    if (found == blocks_.end()) {
        std::abort();
    }
    // Copied because erase invalidates the entry.
    const Block block = found->second;
    blocks_.erase(found);
    // Wiped while the pages still count as used, before they can lose their lock or be unmapped.
    SecureWipe(at, block.size);
    if (block.mapping->large) {
        ReleaseLarge(at, block);
    } else {
        ReleaseInChunk(at, block);
    }
}

// The counters read here are atomic, so these readers do not take the mutex.
std::size_t LockedPool::LockedBytes() const { return lockedBytes_; }

std::size_t LockedPool::UnlockedBytes() const { return mappedBytes_ - lockedBytes_; }

std::uint64_t LockedPool::Allocations() const { return allocations_; }

// Default: 16 × 262144 = 4194304 bytes.
std::size_t LockedPool::KeptLimit() const { return kKeptChunks * chunkBytes_; }

void* LockedPool::AllocateInChunk(std::size_t size, Use use) {
    // A node for a new chunk's range, and one for the range this block's release may add.
    ReserveRangeNodes(chunkBlocks_ + 2);
    // The reserve comes first, so a later throw from MapNew or blocks_.emplace happens before any
    // free range is split.
    Ranges& free = freeBySize_[Index(use)];
    // Ranges compare by size, then start, and no start is below nullptr, so this is the smallest
    // fitting range and, among equal sizes, the lowest address.
    auto fit = free.lower_bound({size, nullptr});
    if (fit == free.end()) {
        Mapping& chunk = MapNew(chunkBytes_, MappingKind::Chunk, use);
        InsertFreeRange(chunk.base, chunk.size, &chunk);
        // A fresh chunk is counted as empty and kept, so the check below handles it like any
        // reused empty chunk.
        ++emptyChunks_;
        keptBytes_ += chunk.size;
        fit = free.lower_bound({size, nullptr});
    }
    std::byte* const at = fit->second;
    const auto range = freeByStart_.find(at);
    // Only the by-start index knows the owning chunk.
    Mapping* const chunk = range->second.second;
    blocks_.emplace(at, Block{size, chunk});
    ++chunkBlocks_;
    // The rest of the range stays free; its nodes are reused, so nothing here can fail.
    const std::size_t rest = fit->first - size;
    if (rest == 0) {
        RemoveFreeRange(range);
    } else {
        // Splits off the front: a 4096-byte range at p serving 32 bytes becomes 4064 bytes at p +
        // 32, in both indexes.
        auto bySize = free.extract(fit);
        bySize.value() = {rest, at + size};
        free.insert(std::move(bySize));
        auto byStart = freeByStart_.extract(range);
        byStart.key() = at + size;
        byStart.mapped().first = rest;
        freeByStart_.insert(std::move(byStart));
    }
    // The first block on an empty chunk takes it out of what is kept.
    if (chunk->usedBytes == 0) {
        --emptyChunks_;
        keptBytes_ -= chunk->size;
    }
    chunk->usedBytes += size;
    // A lock failure here does not fail the allocation; the pages are then only left unlocked.
    UsePages(*chunk, at, size);
    return at;
}

void* LockedPool::AllocateLarge(std::size_t size, Use use) {
    // With 4096-byte pages, 70000 bytes need a 73728-byte mapping.
    const std::size_t mappingSize = RoundUp(size, PageSize());
    // A kept mapping serves when it is no more than twice the size needed.
    Ranges& keptLarge = keptLarge_[Index(use)];
    const auto kept = keptLarge.lower_bound({mappingSize, nullptr});
    Mapping* mapping = nullptr;
    // For that 73728-byte need, a kept 147456-byte mapping serves (147456 / 2 = 73728) and a
    // 151552-byte one does not.
    if (kept != keptLarge.end() && kept->first / 2 <= mappingSize) {
        mapping = &mappings_.at(kept->second);
        // Recorded before the kept entry is taken out, so a throwing emplace leaves the mapping
        // kept.
        blocks_.emplace(mapping->base, Block{size, mapping});
        keptBytes_ -= kept->first;
        // The node goes back into the mapping so its next release can keep it without allocating.
        mapping->keptEntry = keptLarge.extract(kept);
    } else {
        mapping = &MapNew(mappingSize, MappingKind::Large, use);
        try {
            blocks_.emplace(mapping->base, Block{size, mapping});
        } catch (...) {
            Unmap(*mapping);
            throw;
        }
    }
    // A large mapping holds one block, so the used size is set, not added.
    mapping->usedBytes = size;
    UsePages(*mapping, mapping->base, size);
    return mapping->base;
}

void LockedPool::ReleaseInChunk(std::byte* at, const Block& block) noexcept {
    Mapping& chunk = *block.mapping;
    LeavePages(chunk, at, block.size);
    AddFreeRange(at, block.size, &chunk);
    --chunkBlocks_;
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
    // With no block left, the merges have made one free range that starts at the chunk's base and
    // covers all of it; its nodes return to the spares before the unmap.
    RemoveFreeRange(freeByStart_.find(chunk.base));
    Unmap(chunk);
}

void LockedPool::ReleaseLarge(std::byte* at, const Block& block) noexcept {
    Mapping& mapping = *block.mapping;
    LeavePages(mapping, at, block.size);
    mapping.usedBytes = 0;
    // The node held since MapNew is re-keyed with this mapping's size and base.
    mapping.keptEntry.value() = {mapping.size, mapping.base};
    keptLarge_[Index(mapping.use)].insert(std::move(mapping.keptEntry));
    keptBytes_ += mapping.size;
    // What is kept beyond a few chunks' worth goes back, the largest mappings first.
    while (keptBytes_ > KeptLimit()) {
        Ranges* largest = nullptr;
        for (Ranges& kept : keptLarge_) {
            // Each set's last entry is its largest; comparing the two picks the overall largest,
            // which may be the mapping just released.
            if (!kept.empty() && (largest == nullptr || *std::prev(largest->end()) < *std::prev(kept.end()))) {
                largest = &kept;
            }
        }
        if (largest == nullptr) {
            break;
        }
        const auto entry = std::prev(largest->end());
        keptBytes_ -= entry->first;
        Mapping& unused = mappings_.find(entry->second)->second;
        // Handed back to the mapping, the node is freed along with it when Unmap erases the entry.
        unused.keptEntry = largest->extract(entry);
        Unmap(unused);
    }
}

void LockedPool::ReserveRangeNodes(std::size_t count) {
    while (spareByStart_.size() < count) {
        // Room for every node made so far, so push_back in RemoveFreeRange never reallocates.
        spareByStart_.reserve(rangeNodes_ + 1);
        spareBySize_.reserve(rangeNodes_ + 1);
        // Made in place of a range no chunk can have, and taken out at once.
        auto byStart = freeByStart_.extract(freeByStart_.emplace(nullptr, std::pair{0, nullptr}).first);
        // Nodes made in freeBySize_[0] also serve freeBySize_[1], since both sets have the same
        // type and allocator.
        auto bySize = freeBySize_[0].extract(freeBySize_[0].emplace(0, nullptr).first);
        // Counted only once both nodes exist; a throw above leaves the spare lists unchanged.
        ++rangeNodes_;
        spareByStart_.push_back(std::move(byStart));
        spareBySize_.push_back(std::move(bySize));
    }
}

void LockedPool::InsertFreeRange(std::byte* at, std::size_t size, Mapping* chunk) noexcept {
    // Needs a spare node in each list, which ReserveRangeNodes provides before a range can be
    // added.
    auto byStart = std::move(spareByStart_.back());
    spareByStart_.pop_back();
    byStart.key() = at;
    byStart.mapped() = {size, chunk};
    freeByStart_.insert(std::move(byStart));
    auto bySize = std::move(spareBySize_.back());
    spareBySize_.pop_back();
    bySize.value() = {size, at};
    freeBySize_[Index(chunk->use)].insert(std::move(bySize));
}

void LockedPool::RemoveFreeRange(FreeByStart::iterator range) noexcept {
    // The by-size key is rebuilt from the by-start entry to find the matching node.
    const Range bySize{range->second.first, range->first};
    spareBySize_.push_back(freeBySize_[Index(range->second.second->use)].extract(bySize));
    spareByStart_.push_back(freeByStart_.extract(range));
}

void LockedPool::AddFreeRange(std::byte* at, std::size_t size, Mapping* chunk) noexcept {
    Ranges& free = freeBySize_[Index(chunk->use)];
    // Joined with the free neighbours in the same chunk (another chunk may be mapped right after).
    const auto next = freeByStart_.find(at + size);
    if (next != freeByStart_.end() && next->second.second == chunk) {
        size += next->second.first;
        RemoveFreeRange(next);
    }
    // The last range starting before at is the only one that can end exactly at at.
    const auto after = freeByStart_.lower_bound(at);
    if (after != freeByStart_.begin()) {
        const auto previous = std::prev(after);
        if (previous->second.second == chunk && previous->first + previous->second.first == at) {
            auto bySize = free.extract({previous->second.first, previous->first});
            // Grown in place; freeing [p + 32, p + 64) between free [p, p + 32) and a range at p +
            // 64 absorbs the latter, then grows the former, leaving one range.
            previous->second.first += size;
            bySize.value().first = previous->second.first;
            free.insert(std::move(bySize));
            return;
        }
    }
    InsertFreeRange(at, size, chunk);
}

LockedPool::Mapping& LockedPool::MapNew(std::size_t size, MappingKind kind, Use use) {
    Mapping mapping;
    mapping.size = size;
    mapping.large = kind == MappingKind::Large;
    mapping.use = use;
    if (mapping.large) {
        // Made in place of a mapping no size can have, and taken out at once.
        mapping.keptEntry = keptLarge_[0].extract(keptLarge_[0].emplace(0, nullptr).first);
    }
    // size is whole pages here, since chunkBytes_ and large mapping sizes are both rounded to
    // PageSize.
    mapping.pageUses.assign(size / PageSize(), 0);
    mapping.pageLocked.assign(size / PageSize(), false);
    // Anonymous pages start zero-filled, which together with the wipe on release keeps free bytes
    // zero.
    void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    // Leaving the pages out of core dumps is worth having even where the kernel lacks the advice.
    ::madvise(mapped, size, MADV_DONTDUMP);
    mapping.base = static_cast<std::byte*>(mapped);
    try {
        // If entering the mapping throws, its pages are unmapped before the exception leaves.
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
    // munmap drops the pages' locks, so each locked page leaves the counters.
    lockedBytes_ -= locked * PageSize();
    mappedBytes_ -= mapping.size;
    ::munmap(mapping.base, mapping.size);
    // Erased last: mapping refers into mappings_ and is invalid afterwards.
    mappings_.erase(mapping.base);
}

void LockedPool::UsePages(Mapping& mapping, std::byte* at, std::size_t size) noexcept {
    // At offset 4080 with 32 bytes and 4096-byte pages, first is 0 and end is (4080 + 31) / 4096 +
    // 1 = 2.
    const std::size_t first = static_cast<std::size_t>(at - mapping.base) / PageSize();
    const std::size_t end = (static_cast<std::size_t>(at - mapping.base) + size - 1) / PageSize() + 1;
    std::size_t run = 0;
    for (std::size_t page = first; page < end; ++page) {
        // Only the block that makes a page used goes further.
        if (mapping.pageUses[page]++ != 0) {
            continue;
        }
        // A locked page that held no block is in use again.
        if (mapping.pageLocked[page]) {
            --unusedLockedPages_;
            continue;
        }
        // Runs of pages to lock are locked with one call each.
        if (page + 1 < end && mapping.pageUses[page + 1] == 0 && !mapping.pageLocked[page + 1]) {
            ++run;
            continue;
        }
        // Three fresh pages 3, 4 and 5 defer twice, then call LockRun(mapping, 3, 3).
        LockRun(mapping, page - run, run + 1);
        run = 0;
    }
}

void LockedPool::LeavePages(Mapping& mapping, std::byte* at, std::size_t size) noexcept {
    const std::size_t first = static_cast<std::size_t>(at - mapping.base) / PageSize();
    const std::size_t end = (static_cast<std::size_t>(at - mapping.base) + size - 1) / PageSize() + 1;
    for (std::size_t page = first; page < end; ++page) {
        // The page keeps its lock and becomes one that GiveUpUnusedLocks may release.
        if (--mapping.pageUses[page] == 0 && mapping.pageLocked[page]) {
            ++unusedLockedPages_;
        }
    }
}

void LockedPool::LockRun(Mapping& mapping, std::size_t first, std::size_t count) noexcept {
    const std::size_t page = PageSize();
    // Pages are marked and counted only after mlock succeeds.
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
    // Each retry runs only when the step before it failed; the secret-page step is tried only for
    // the screen.
    if (lock(first, count) || (GiveUpUnusedLocks() && lock(first, count)) ||
        (mapping.use == Use::Screen && TakeLocksOfSecrets(count) && lock(first, count))) {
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
    // The counter says only that idle locks exist, so every page of every mapping is scanned.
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

bool LockedPool::TakeLocksOfSecrets(std::size_t pages) noexcept {
    const std::size_t page = PageSize();
    std::size_t taken = 0;
    for (auto& [base, mapping] : mappings_) {
        // A screen mapping fails this condition at once, so only secret pages give up locks, and
        // the scan stops once pages locks are taken.
        for (std::size_t i = 0; i < mapping.pageUses.size() && taken < pages && mapping.use == Use::Secret; ++i) {
            // Pages without a block gave their locks up before this is asked.
            if (mapping.pageLocked[i] && mapping.pageUses[i] != 0) {
                ::munlock(base + i * page, page);
                mapping.pageLocked[i] = false;
                lockedBytes_ -= page;
                ++taken;
            }
        }
    }
    // True even when fewer than pages were freed; the retry may still fail and fall back to
    // locking page by page.
    return taken > 0;
}

}  // namespace Platform
