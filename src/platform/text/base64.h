#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

// Standard Base64 (RFC 4648 alphabet with '+' and '/', padded with '=').
namespace Platform {

// The padded Base64 text of the bytes, with no line breaks.
SecureString EncodeBase64(std::span<const std::uint8_t> bytes);

// Decodes padded Base64. Space, tab, carriage return and line feed are skipped wherever they
// stand; any other character outside the alphabet, an '=' anywhere but in the last one or two
// places, three or more '=', or a length (without the skipped characters) that is not a multiple
// of 4 raises FormatError. Unused low bits of the last character are ignored. An empty text
// gives no bytes.
SecureBytes DecodeBase64(std::string_view text);

}  // namespace Platform
