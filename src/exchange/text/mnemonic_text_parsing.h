#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/secure_containers.h"

namespace Program {

// Reads a mnemonic from free text (none counts as empty): split at every run of Unicode white
// space, each piece lower-cased culture-invariantly. Returns the words when there are 12, 18 or
// 24, each in `bip39Words`, with a valid checksum; none otherwise. Invalid UTF-8 bytes count as
// U+FFFD, which is in no word.
std::optional<Platform::SecureWords> TryParseAndValidateMnemonic(std::optional<std::string_view> text);

}  // namespace Program
