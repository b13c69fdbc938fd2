#include "platform/memory/child_arena.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/memory/secure_wipe.h"

namespace Platform {

namespace {

constexpr std::size_t kPage = 4096;
// Each block is preceded by its slot's size and its offset in the slot.
constexpr std::size_t kHeader = 16;
// Address space reserved at entry, committed as it is used: more than a search ever holds (the
// decoded pixels are held to 256 MiB, the decoder's copies to a few times the grey levels). Where
// the address space is limited, a smaller reservation serves.
constexpr std::array<std::size_t, 2> kReservations{std::size_t{1} << 36, std::size_t{1} << 32};
// The committed part grows by at least this much, so that few calls make and lock it.
constexpr std::size_t kGrowth = std::size_t{1} << 20;

// Small slots by size: 16-byte steps up to 512 bytes, then four steps per doubling up to 256 KiB.
// A freed small slot is kept for the next request of its size; larger slots are cut from free
// extents, which are joined with their neighbours.
constexpr std::size_t kSteppedSlots = 31;
constexpr std::size_t kDoublings = 9;
constexpr auto kSlotSizes = [] {
    std::array<std::size_t, kSteppedSlots + 4 * kDoublings> sizes{};
    std::size_t at = 0;
    for (std::size_t size = 32; size <= 512; size += 16) {
        sizes[at++] = size;
    }
    for (std::size_t base = 512; at < sizes.size(); base *= 2) {
        for (std::size_t step = 5; step <= 8; ++step) {
            sizes[at++] = base * step / 4;
        }
    }
    return sizes;
}();
constexpr std::size_t kLargestSlot = kSlotSizes.back();
static_assert(kLargestSlot == 256 * 1024);

struct Header {
    std::size_t slotSize;
    std::size_t offset;  // from the slot's start to the block
};

// A free extent of large slots holds its size and the next one, by address, in its first bytes.
struct FreeExtent {
    std::size_t size;
    FreeExtent* next;
};

struct State {
    std::byte* base = nullptr;
    std::size_t reserved = 0;
    std::size_t top = 0;        // the end of what slots were cut from
    std::size_t committed = 0;  // the end of what is writable (and locked where the limit allows)
    std::array<std::byte*, kSlotSizes.size()> freeSlots{};
    FreeExtent* freeExtents = nullptr;
};

constinit State state;
constinit std::atomic<bool> active{false};
constinit std::atomic_flag busy;

// The child has one thread; the lock only keeps a library's thread, should one be started, from
// tearing the lists. It spins rather than sleeps: a confined child may not wait on a futex.
class Guard {
public:
    Guard() noexcept {
        while (busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { busy.clear(std::memory_order_release); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

std::size_t RoundUp(std::size_t value, std::size_t unit) { return (value + unit - 1) / unit * unit; }

std::size_t SlotClass(std::size_t size) {
    return static_cast<std::size_t>(std::lower_bound(kSlotSizes.begin(), kSlotSizes.end(), size) - kSlotSizes.begin());
}

Header HeaderOf(const void* block) {
    Header header{};
    std::memcpy(&header, static_cast<const std::byte*>(block) - kHeader, sizeof header);
    return header;
}

// Makes the reservation writable up to `end`, locking what it adds as far as the limit allows.
bool Commit(std::size_t end) {
    if (end <= state.committed) {
        return true;
    }
    const std::size_t grown = std::min(state.reserved, RoundUp(std::max(end, state.committed + kGrowth), kPage));
    std::byte* const from = state.base + state.committed;
    if (::mprotect(from, grown - state.committed, PROT_READ | PROT_WRITE) != 0) {
        return false;
    }
    // Refused at the limit: the pages are still left out of dumps and wiped.
    ::mlock(from, grown - state.committed);
    state.committed = grown;
    return true;
}

std::byte* Cut(std::size_t slotSize) {
    if (slotSize > state.reserved - state.top || !Commit(state.top + slotSize)) {
        return nullptr;
    }
    std::byte* const slot = state.base + state.top;
    state.top += slotSize;
    return slot;
}

// The first free extent that holds a large slot; the slot is cut from its end.
std::byte* TakeExtent(std::size_t slotSize) {
    for (FreeExtent** link = &state.freeExtents; *link != nullptr; link = &(*link)->next) {
        FreeExtent* const extent = *link;
        if (extent->size > slotSize) {
            extent->size -= slotSize;
            return reinterpret_cast<std::byte*>(extent) + extent->size;
        }
        if (extent->size == slotSize) {
            *link = extent->next;
            SecureWipe(extent, sizeof(FreeExtent));
            return reinterpret_cast<std::byte*>(extent);
        }
    }
    return nullptr;
}

// Takes back a wiped large slot: joined with the free neighbours, and with the uncut end.
void GiveExtent(std::byte* slot, std::size_t slotSize) {
    FreeExtent** link = &state.freeExtents;
    FreeExtent* previous = nullptr;
    while (*link != nullptr && reinterpret_cast<std::byte*>(*link) < slot) {
        previous = *link;
        link = &(*link)->next;
    }
    auto* extent = reinterpret_cast<FreeExtent*>(slot);
    *extent = {slotSize, *link};
    *link = extent;
    if (FreeExtent* const next = extent->next; next != nullptr && slot + extent->size == reinterpret_cast<std::byte*>(next)) {
        extent->size += next->size;
        extent->next = next->next;
        SecureWipe(next, sizeof(FreeExtent));
    }
    if (previous != nullptr && reinterpret_cast<std::byte*>(previous) + previous->size == slot) {
        previous->size += extent->size;
        previous->next = extent->next;
        SecureWipe(extent, sizeof(FreeExtent));
        extent = previous;
        link = &state.freeExtents;
        while (*link != previous) {
            link = &(*link)->next;
        }
    }
    if (reinterpret_cast<std::byte*>(extent) + extent->size == state.base + state.top) {
        *link = extent->next;
        state.top -= extent->size;
        SecureWipe(extent, sizeof(FreeExtent));
    }
}

// Locks the no-dump mappings inherited from the parent that are not locked here; a read of
// smaps that fails leaves them as they are.
void LockInheritedNoDumpMappings() {
    const int fd = ::open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::string smaps;
    std::array<char, 16384> chunk{};
    for (;;) {
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count <= 0) {
            break;
        }
        smaps.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ::close(fd);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string_view rest = smaps;
    while (!rest.empty()) {
        const std::size_t lineEnd = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, lineEnd);
        rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
        if (line.starts_with("VmFlags:")) {
            const std::string flags = std::string(line.substr(8)) + ' ';
            if (flags.find(" dd ") != std::string::npos && flags.find(" lo ") == std::string::npos && end > start) {
                ::mlock(reinterpret_cast<void*>(start), end - start);
            }
            continue;
        }
        // A mapping's line: "start-end perms offset device inode [name]", addresses in hex.
        char* after = nullptr;
        const std::string head(line.substr(0, line.find(' ')));
        const unsigned long long first = std::strtoull(head.c_str(), &after, 16);
        if (after != head.c_str() && *after == '-') {
            char* last = nullptr;
            const unsigned long long second = std::strtoull(after + 1, &last, 16);
            if (*last == '\0') {
                start = static_cast<std::uintptr_t>(first);
                end = static_cast<std::uintptr_t>(second);
            }
        }
    }
}

}  // namespace

void ChildArena::Enter() noexcept {
    if (active.load(std::memory_order_acquire)) {
        return;
    }
    try {
        LockInheritedNoDumpMappings();
    } catch (...) {
        // Without memory to read the list, the inherited pages stay as they are.
    }
    for (const std::size_t size : kReservations) {
        void* const reserved = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved != MAP_FAILED) {
            ::madvise(reserved, size, MADV_DONTDUMP);
            state.base = static_cast<std::byte*>(reserved);
            state.reserved = size;
            active.store(true, std::memory_order_release);
            return;
        }
    }
}

bool ChildArena::Active() noexcept { return active.load(std::memory_order_relaxed); }

bool ChildArena::Owns(const void* block) noexcept {
    const auto* const at = static_cast<const std::byte*>(block);
    return state.base != nullptr && at >= state.base && at < state.base + state.reserved;
}

void* ChildArena::Allocate(std::size_t size, std::size_t alignment) noexcept {
    alignment = std::max(alignment, kAlignment);
    if (size > state.reserved || alignment > state.reserved) {
        return nullptr;
    }
    const std::size_t needed = kHeader + size + (alignment - kAlignment);
    const Guard guard;
    std::byte* slot = nullptr;
    std::size_t slotSize = 0;
    if (needed <= kLargestSlot) {
        const std::size_t slotClass = SlotClass(needed);
        slotSize = kSlotSizes[slotClass];
        slot = state.freeSlots[slotClass];
        if (slot != nullptr) {
            std::memcpy(&state.freeSlots[slotClass], slot, sizeof(std::byte*));
            SecureWipe(slot, sizeof(std::byte*));
        } else {
            slot = Cut(slotSize);
        }
    } else {
        slotSize = RoundUp(needed, kPage);
        slot = TakeExtent(slotSize);
        if (slot == nullptr) {
            slot = Cut(slotSize);
        }
    }
    if (slot == nullptr) {
        return nullptr;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(slot + kHeader);
    std::byte* const block = slot + (RoundUp(at, alignment) - at) + kHeader;
    const Header header{slotSize, static_cast<std::size_t>(block - slot)};
    std::memcpy(block - kHeader, &header, sizeof header);
    return block;
}

void ChildArena::Release(void* block) noexcept {
    const Header header = HeaderOf(block);
    std::byte* const slot = static_cast<std::byte*>(block) - header.offset;
    SecureWipe(slot, header.slotSize);
    const Guard guard;
    if (header.slotSize <= kLargestSlot) {
        const std::size_t slotClass = SlotClass(header.slotSize);
        std::memcpy(slot, &state.freeSlots[slotClass], sizeof(std::byte*));
        state.freeSlots[slotClass] = slot;
    } else {
        GiveExtent(slot, header.slotSize);
    }
}

std::size_t ChildArena::UsableSize(const void* block) noexcept {
    const Header header = HeaderOf(block);
    return header.slotSize - header.offset;
}

void* ChildArena::Reallocate(void* block, std::size_t size) noexcept {
    const std::size_t usable = UsableSize(block);
    if (size <= usable) {
        SecureWipe(static_cast<std::byte*>(block) + size, usable - size);
        return block;
    }
    void* const moved = Allocate(size, kAlignment);
    if (moved != nullptr) {
        std::memcpy(moved, block, usable);
        Release(block);
    }
    return moved;
}

}  // namespace Platform
