#include "platform/memory/secure_wipe.h"

#include <string.h>

namespace Platform {

void SecureWipe(void* data, std::size_t size) noexcept {
    if (data != nullptr && size != 0) {
        // The C library's own: a memset the compiler must not drop, as fast as memset.
        ::explicit_bzero(data, size);
    }
}

void SecureWipe(std::span<std::uint8_t> bytes) noexcept { SecureWipe(bytes.data(), bytes.size()); }

}  // namespace Platform
