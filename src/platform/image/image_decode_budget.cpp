#include "platform/image/image_decode_budget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>

#include "platform/memory/secure_containers.h"

namespace Platform {

namespace {

// Each block starts with its size, in a header that keeps the caller's part aligned.
constexpr std::size_t kHeader = alignof(std::max_align_t);

thread_local std::size_t bytesInUse = 0;
thread_local std::size_t byteLimit = std::numeric_limits<std::size_t>::max();
thread_local bool exceeded = false;

std::uint8_t* HeaderOf(void* block) { return static_cast<std::uint8_t*>(block) - kHeader; }

std::size_t SizeOf(void* block) {
    std::size_t size = 0;
    std::memcpy(&size, HeaderOf(block), sizeof size);
    return size;
}

// True when `more` bytes fit in the budget; otherwise notes the refusal.
bool Fits(std::size_t more) {
    if (more > byteLimit - std::min(bytesInUse, byteLimit) || more > std::numeric_limits<std::size_t>::max() - kHeader) {
        exceeded = true;
        return false;
    }
    return true;
}

void* Finish(std::uint8_t* base, std::size_t size) {
    std::memcpy(base, &size, sizeof size);
    bytesInUse += size;
    return base + kHeader;
}

}  // namespace

ImageDecodeBudget::ImageDecodeBudget(std::size_t maxBytes) {
    byteLimit = bytesInUse + maxBytes;
    exceeded = false;
}

ImageDecodeBudget::~ImageDecodeBudget() { byteLimit = std::numeric_limits<std::size_t>::max(); }

bool ImageDecodeBudget::Exceeded() const { return exceeded; }

void* ImageDecodeBudget::Allocate(std::size_t size) noexcept {
    if (!Fits(size)) {
        return nullptr;
    }
    auto* base = static_cast<std::uint8_t*>(std::malloc(size + kHeader));
    return base == nullptr ? nullptr : Finish(base, size);
}

void* ImageDecodeBudget::Reallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return Allocate(size);
    }
    // A new block and a copy instead of realloc, so that the old one can be wiped.
    const std::size_t oldSize = SizeOf(block);
    void* grown = Allocate(size);
    if (grown == nullptr) {
        return nullptr;
    }
    std::memcpy(grown, block, std::min(oldSize, size));
    Free(block);
    return grown;
}

void ImageDecodeBudget::Free(void* block) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t size = SizeOf(block);
    bytesInUse -= size;
    SecureWipe(std::span(HeaderOf(block), size + kHeader));
    std::free(HeaderOf(block));
}

}  // namespace Platform
