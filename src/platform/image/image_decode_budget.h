#pragma once

#include <cstddef>

namespace Platform {

// Holds the image library's allocations on this thread to a budget while it lives: an allocation
// that would take the library's bytes in use past maxBytes fails, the library gives up with its
// out-of-memory failure, and Exceeded() says why. Every block the library frees is wiped first,
// since decoded pixels may show a mnemonic. Budgets do not nest.
class ImageDecodeBudget {
public:
    explicit ImageDecodeBudget(std::size_t maxBytes);
    ~ImageDecodeBudget();
    ImageDecodeBudget(const ImageDecodeBudget&) = delete;
    ImageDecodeBudget& operator=(const ImageDecodeBudget&) = delete;

    // True when an allocation was refused since the budget began.
    bool Exceeded() const;

    // The image library's allocator (its malloc, realloc and free).
    static void* Allocate(std::size_t size) noexcept;
    static void* Reallocate(void* block, std::size_t size) noexcept;
    static void Free(void* block) noexcept;
};

}  // namespace Platform
