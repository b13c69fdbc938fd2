#include "platform/crypto/argon2id.h"

#include <argon2.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

namespace {

// Transparent huge page size on x86-64. Every one of the 64 MiB would otherwise cost a 4 KiB page
// fault on first touch; huge pages cut that to a few dozen faults, most of the time the library's
// default malloc spends beyond the hashing itself.
constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Maps the working memory anonymously, aligned to a huge page so that the kernel can back it with
// huge pages, and advises it for them. The library reads a null pointer as failure.
int AllocateWorkingMemory(std::uint8_t** memory, std::size_t size) {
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
    // Only advice: without huge pages the memory still works, just with more page faults.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    *memory = reinterpret_cast<std::uint8_t*>(aligned);
    return ARGON2_OK;
}

// The library zeroes the memory before it calls this (a test checks that it does), so the pages go
// back to the kernel without key material in them.
void FreeWorkingMemory(std::uint8_t* memory, std::size_t size) { munmap(memory, size); }

}  // namespace

void Argon2idHash(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                  std::uint32_t passes, std::uint32_t memoryKiB, std::uint32_t lanes,
                  std::span<std::uint8_t> out) {
    if (out.size() > UINT32_MAX || password.size() > UINT32_MAX || salt.size() > UINT32_MAX) {
        SecureWipe(out);
        throw Program::CryptographicError("Argon2id key derivation failed: input too long.");
    }
    argon2_context context{};
    context.out = out.data();
    context.outlen = static_cast<std::uint32_t>(out.size());
    // The library takes non-const pointers but only reads password and salt without the clear flags.
    context.pwd = const_cast<std::uint8_t*>(password.data());
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = const_cast<std::uint8_t*>(salt.data());
    context.saltlen = static_cast<std::uint32_t>(salt.size());
    context.t_cost = passes;
    context.m_cost = memoryKiB;
    context.lanes = lanes;
    // One thread, the caller's: the library would start a thread per lane for every slice, and
    // the stacks it leaves behind keep the last block of each lane, from which the tag follows.
    // Here those temporaries lie in the caller's stack, which its stack wipe covers.
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = AllocateWorkingMemory;
    context.free_cbk = FreeWorkingMemory;
    context.flags = ARGON2_DEFAULT_FLAGS;

    const int result = argon2_ctx(&context, Argon2_id);
    if (result != ARGON2_OK) {
        SecureWipe(out);
        throw Program::CryptographicError(std::string("Argon2id key derivation failed: ") +
                                          argon2_error_message(result));
    }
}

}  // namespace Platform
