#include "exchange/text/word_index_table.h"

#include <cstring>

#include "core/program_state.h"
#include "core/word_lookup.h"

namespace Program {

namespace {

// The word's bytes in an integer; none for a text that no word can be: empty, longer than every
// word, or holding a NUL byte, which would pack as the shorter text before it.
std::optional<std::uint64_t> Packed(std::string_view word) {
    if (word.empty() || word.size() > kLongestBip39Word || word.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t packed = 0;
    std::memcpy(&packed, word.data(), word.size());
    return packed;
}

}  // namespace

WordIndexTable::WordIndexTable() : slots_(kSlots) {
    for (std::size_t i = 0; i < bip39Words.size(); ++i) {
        const std::optional<std::uint64_t> packed = Packed(bip39Words[i]);
        if (!packed) {
            continue;
        }
        std::size_t at = Home(*packed);
        while (slots_[at].packed != 0) {
            at = (at + 1) % kSlots;
        }
        slots_[at] = {*packed, static_cast<std::int32_t>(i)};
    }
}

std::size_t WordIndexTable::Home(std::uint64_t packed) {
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15u) >> 52) % kSlots;
}

std::optional<std::int32_t> WordIndexTable::Find(std::string_view word) const {
    const std::optional<std::uint64_t> packed = Packed(word);
    if (!packed) {
        return std::nullopt;
    }
    for (std::size_t at = Home(*packed); slots_[at].packed != 0; at = (at + 1) % kSlots) {
        if (slots_[at].packed == *packed) {
            return slots_[at].index;
        }
    }
    return std::nullopt;
}

}  // namespace Program
