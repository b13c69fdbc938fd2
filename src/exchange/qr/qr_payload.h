#pragma once

#include <string_view>

namespace Program {

// First characters of an encrypted QR payload; the Base64 of an encrypted container follows.
// Compared exactly: upper case, nothing before it.
inline constexpr std::string_view kEncryptedQrPrefix = "TVRQR02:";

}  // namespace Program
