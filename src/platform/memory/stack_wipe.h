#pragma once

#include <cstddef>

namespace Platform {

// How much of the stack below a frame is wiped: more than any computation with secrets here
// (hashing, key derivation, the cipher, QR encoding and decoding) takes.
inline constexpr std::size_t kStackWipeBytes = 64 * 1024;

// Overwrites kStackWipeBytes of the stack below the caller's frame with zeros: where the calls
// it made kept their locals, which nothing else wipes.
void WipeStackBelow() noexcept;

// Declared first in a function that computes with secrets: when the function ends, on every way
// out, the stack its calls used is wiped. Its own locals are the function's to wipe.
class StackWipe {
public:
    StackWipe() = default;
    StackWipe(const StackWipe&) = delete;
    StackWipe& operator=(const StackWipe&) = delete;
    ~StackWipe() { WipeStackBelow(); }
};

}  // namespace Platform
