// The backstop for what third-party code copies: the QR encoder and decoder, OpenSSL, utf8proc and
// the standard library keep secrets in blocks of their own, which they free unwiped. The program
// replaces the C library's free and realloc, so every heap block is wiped before it is given back,
// whoever allocated it. C++ deallocation is covered too: the standard library's operator delete
// family ends in free. Linked into the executables only; builds with a sanitizer or the fuzzer
// leave it out, since those bring an allocator of their own.
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C" {

// glibc's own allocator, under the names it keeps for those who replace its entry points.
void* __libc_malloc(std::size_t size) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;

void free(void* block) noexcept {
    if (block != nullptr) {
        explicit_bzero(block, malloc_usable_size(block));
        __libc_free(block);
    }
}

// The C library's realloc gives back a moved or shrunk block without a wipe: a block that must
// grow is copied here instead, and what a shrink cuts off is wiped first.
void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return __libc_malloc(size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::size_t usable = malloc_usable_size(block);
    if (size <= usable) {
        explicit_bzero(static_cast<unsigned char*>(block) + size, usable - size);
        return __libc_realloc(block, size);
    }
    void* moved = __libc_malloc(size);
    if (moved != nullptr) {
        memcpy(moved, block, usable);
        free(block);
    }
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

}  // extern "C"
