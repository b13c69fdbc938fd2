#include "platform/crypto/argon2id_memory.h"

#include <argon2.h>
#include <sys/mman.h>

namespace Platform {

namespace {

// Transparent huge page size on x86-64. Every one of the 64 MiB would otherwise cost a 4 KiB page
// fault on first touch; huge pages cut that to a few dozen faults, most of the time the library's
// default malloc spends beyond the hashing itself.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

}  // namespace

int AllocateArgon2idMemory(std::uint8_t** memory, std::size_t size) {
    *memory = nullptr;
    const std::size_t mapped = size + kHugePageSize;
    void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        return ARGON2_MEMORY_ALLOCATION_ERROR;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t aligned = (start + kHugePageSize - 1) & ~(std::uintptr_t{kHugePageSize} - 1);
    const std::size_t head = aligned - start;
    const std::size_t tail = mapped - head - size;
    if (head > 0) {
        munmap(base, head);
    }
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    }
    // Only advice: without huge pages the memory still works, just with more page faults. Given
    // before the lock, which faults the pages in.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_DONTDUMP);
    mlock(reinterpret_cast<void*>(aligned), size);
    *memory = reinterpret_cast<std::uint8_t*>(aligned);
    return ARGON2_OK;
}

void FreeArgon2idMemory(std::uint8_t* memory, std::size_t size) { munmap(memory, size); }

}  // namespace Platform
