#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// The key derivation's working memory, handed to libargon2 through its context's allocate and free
// callbacks (the library would take it from malloc). Its blocks lead to the key: the memory is a
// mapping of its own, aligned to a huge page, left out of core dumps and locked when the limit
// allows (refused, it serves all the same, only not kept out of swap).

// Maps `size` bytes into *memory; ARGON2_OK, or ARGON2_MEMORY_ALLOCATION_ERROR with *memory null.
int AllocateArgon2idMemory(std::uint8_t** memory, std::size_t size);
// Unmaps memory AllocateArgon2idMemory gave. The library has zeroed it before it calls this (a
// test checks that the installed library does).
void FreeArgon2idMemory(std::uint8_t* memory, std::size_t size);

}  // namespace Platform
