#include "core/word_lookup.h"

#include <algorithm>

#include "core/program_state.h"

namespace Program {

std::optional<std::int32_t> FindWordIndex(std::string_view word) {
    // The published list is in ascending byte order (lower-case ASCII), so a binary search finds
    // exactly the entries an equality scan would; the checksum-valid word list needs 2048 x 24
    // lookups per keystroke.
    const auto found = std::lower_bound(bip39Words.begin(), bip39Words.end(), word,
                                        [](const std::string& entry, std::string_view w) { return entry < w; });
    if (found == bip39Words.end() || *found != word) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(found - bip39Words.begin());
}

}  // namespace Program
