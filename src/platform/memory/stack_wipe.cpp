#include "platform/memory/stack_wipe.h"

#include "platform/memory/secure_wipe.h"

namespace Platform {

// Never inlined, so its array is a frame of its own, below the caller's.
__attribute__((noinline)) void WipeStackBelow() noexcept {
    unsigned char area[kStackWipeBytes];
    SecureWipe(area, sizeof(area));
}

}  // namespace Platform
