#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Program {

// FindWordIndex for an import that looks up every token of a large file: the words of
// `bip39Words`, as it is when the table is made, packed into integers in a hash table, so that a
// lookup is one or two integer comparisons.
class WordIndexTable {
public:
    WordIndexTable();

    // The index of the word (exact, case-sensitive), as FindWordIndex gives it.
    std::optional<std::int32_t> Find(std::string_view word) const;

private:
    struct Slot {
        std::uint64_t packed = 0;  // 0: empty; no word is empty
        std::int32_t index = 0;
    };
    // Twice the list's size, so that probes stay short.
    static constexpr std::size_t kSlots = 4096;

    static std::size_t Home(std::uint64_t packed);

    std::vector<Slot> slots_;
};

}  // namespace Program
