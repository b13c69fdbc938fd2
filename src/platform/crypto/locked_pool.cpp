#include "platform/crypto/locked_pool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace Platform {

namespace {

std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

std::size_t PageSize() {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

// Holds the process pool without ever destroying it: static secret holders may release their
// storage after every other static object is gone.
union ProcessPoolHolder {
    LockedPool pool;
    ProcessPoolHolder() : pool() {}
    ~ProcessPoolHolder() {}
};

}  // namespace

LockedPool::LockedPool(std::size_t chunkBytes, std::size_t maxChunks)
    : chunkBytes_(RoundUp(chunkBytes == 0 ? 1 : chunkBytes, PageSize())), maxChunks_(maxChunks) {}

LockedPool::~LockedPool() {
    for (const Chunk& chunk : chunks_) {
        ::munlock(chunk.base, chunk.size);
        ::munmap(chunk.base, chunk.size);
    }
}

LockedPool& LockedPool::Process() {
    static ProcessPoolHolder holder;
    return holder.pool;
}

void* LockedPool::Allocate(std::size_t bytes) {
    const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kAlignment);
    if (size <= chunkBytes_ / 4) {
        std::lock_guard lock(mutex_);
        if (void* data = AllocateFromChunks(size)) {
            return data;
        }
        if (AddChunk()) {
            return AllocateFromChunks(size);
        }
    }
    return ::operator new(size, std::align_val_t{kAlignment});
}

void LockedPool::Release(void* data, std::size_t bytes) noexcept {
    if (data == nullptr) {
        return;
    }
    const std::size_t size = RoundUp(bytes == 0 ? 1 : bytes, kAlignment);
    {
        std::lock_guard lock(mutex_);
        for (Chunk& chunk : chunks_) {
            auto* const at = static_cast<std::byte*>(data);
            if (at < chunk.base || at >= chunk.base + chunk.size) {
                continue;
            }
            const auto offset = static_cast<std::size_t>(at - chunk.base);
            auto block = chunk.freeBlocks.emplace(offset, size).first;
            // Join the neighbours, so that the chunk does not fall apart into small pieces.
            if (const auto next = std::next(block); next != chunk.freeBlocks.end() && offset + size == next->first) {
                block->second += next->second;
                chunk.freeBlocks.erase(next);
            }
            if (block != chunk.freeBlocks.begin()) {
                const auto previous = std::prev(block);
                if (previous->first + previous->second == offset) {
                    previous->second += block->second;
                    chunk.freeBlocks.erase(block);
                }
            }
            return;
        }
    }
    ::operator delete(data, std::align_val_t{kAlignment});
}

std::size_t LockedPool::LockedBytes() const {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const Chunk& chunk : chunks_) {
        total += chunk.size;
    }
    return total;
}

void* LockedPool::AllocateFromChunks(std::size_t size) {
    for (Chunk& chunk : chunks_) {
        for (auto block = chunk.freeBlocks.begin(); block != chunk.freeBlocks.end(); ++block) {
            if (block->second < size) {
                continue;
            }
            const std::size_t offset = block->first;
            auto node = chunk.freeBlocks.extract(block);
            if (node.mapped() > size) {
                // The rest stays free; its node is reused, so taking storage never allocates.
                node.key() = offset + size;
                node.mapped() -= size;
                chunk.freeBlocks.insert(std::move(node));
            }
            return chunk.base + offset;
        }
    }
    return nullptr;
}

bool LockedPool::AddChunk() {
    if (lockingRefused_ || chunks_.size() >= maxChunks_) {
        return false;
    }
    chunks_.reserve(maxChunks_);
    void* mapped = ::mmap(nullptr, chunkBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    // Leaving the pages out of core dumps is worth having even where the kernel lacks the advice.
    ::madvise(mapped, chunkBytes_, MADV_DONTDUMP);
    if (::mlock(mapped, chunkBytes_) != 0) {
        // Over RLIMIT_MEMLOCK, or not allowed at all: it will not get better in this process.
        ::munmap(mapped, chunkBytes_);
        lockingRefused_ = true;
        return false;
    }
    Chunk chunk;
    chunk.base = static_cast<std::byte*>(mapped);
    chunk.size = chunkBytes_;
    chunk.freeBlocks.emplace(0, chunkBytes_);
    chunks_.push_back(std::move(chunk));
    return true;
}

}  // namespace Platform
