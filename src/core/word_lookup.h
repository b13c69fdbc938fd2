#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Program {

// Letters of the longest words of the list; every word has 3 to 8.
inline constexpr std::size_t kLongestBip39Word = 8;

// Index (0..2047) of the word in `bip39Words` by exact, case-sensitive comparison; none when the
// word is not in the list or the list is not built yet.
std::optional<std::int32_t> FindWordIndex(std::string_view word);

}  // namespace Program
