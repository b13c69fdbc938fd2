/*
 * Renders the captured bits as 11-bit word groups, each complete group labelled with the word its
 * value selects. A group's value is read high bit first from the bits in capture order. For the
 * finished mnemonic's last group, the checksum bits still missing are rebuilt from the final
 * word's list index.
 */
#include "app/generators/captured_bits_display.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

constexpr int kBitsPerGroup = 11;
constexpr int kGroupCellWidth = 28;

// Labels a group with its 1-based word number and its word, e.g. index 0 gives " (1=" then the
// first list word and ")".
Platform::SecureString Annotation(std::int32_t index) {
    Platform::SecureString text(" (");
    text += NumberText(index + 1);
    text += '=';
    text += bip39Words[static_cast<std::size_t>(index)];
    text += ')';
    return text;
}

// The checksum completion of the last group: the final word's index, when the finished mnemonic
// holds a list word there.
std::optional<std::int32_t> FinalWordIndex(int group) {
    // Until the mnemonic holds wordCount words, the group index would not name a finished word, so
    // no completion is drawn.
    if (mnemonicWords.size() != static_cast<std::size_t>(wordCount)) {
        return std::nullopt;
    }
    const Platform::SecureString& word = mnemonicWords[static_cast<std::size_t>(group)];
    if (word.empty()) {
        return std::nullopt;
    }
    return FindWordIndex(word);
}

}  // namespace

void DrawCapturedBits(BitsShown shown, std::span<const std::int32_t> bits, int bitsTop, int bitRows, int targetBits,
                      int groupsPerRow) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // Inclusive bound: the count line plus bitRows group rows, so groups left from an earlier draw
    // are wiped.
    for (int row = bitsTop; row <= bitsTop + bitRows; ++row) {
        ClearBufferRow(row, LeaveCursor::AfterSpaces);
    }
    console.SetCursorPosition(0, bitsTop);
    console.Write("Captured Bits: " + std::to_string(bits.size()) + "/" + std::to_string(targetBits));

    const int count = static_cast<int>(bits.size());
    // Rounds up so a partial group still shows: 12 bits give group 0 (11 bits) and group 1 (1
    // bit).
    const int groupsBegun = (count + kBitsPerGroup - 1) / kBitsPerGroup;
    for (int group = 0; group < groupsBegun && group < wordCount; ++group) {
        const int first = group * kBitsPerGroup;
        const int length = std::min(kBitsPerGroup, count - first);
        Platform::SecureString text;
        std::int32_t value = 0;
        for (int i = first; i < first + length; ++i) {
            text += bits[static_cast<std::size_t>(i)] != 0 ? '1' : '0';
            // High bit first: the bits 1, 0, 1 give 5.
            value = value * 2 + (bits[static_cast<std::size_t>(i)] != 0 ? 1 : 0);
        }

        const int column = (group % groupsPerRow) * kGroupCellWidth;
        if (column >= console.BufferWidth() - 1) {
            continue;
        }
        console.SetCursorPosition(column, bitsTop + 1 + group / groupsPerRow);
        console.Write(text);
        if (length == kBitsPerGroup) {
            console.Write(Annotation(value));
            continue;
        }
        if (shown != BitsShown::WithFinalWord || group != wordCount - 1) {
            continue;
        }
        if (const std::optional<std::int32_t> index = FinalWordIndex(group)) {
            Platform::SecureString digits(std::size_t{kBitsPerGroup}, '0');
            for (int bit = 0; bit < kBitsPerGroup; ++bit) {
                // Digit b holds index bit 10 - b, so the digits spell the index in binary, high
                // bit first.
                if ((*index >> (kBitsPerGroup - 1 - bit)) & 1) {
                    digits[static_cast<std::size_t>(bit)] = '1';
                }
            }
            // Drops the digits already shown as captured bits; in a 128-bit capture the last group
            // has 7, leaving the final four checksum digits.
            digits.erase(0, static_cast<std::size_t>(length));
            digits += Annotation(*index);
            WriteColored(digits, Platform::ConsoleColor::Green);
        }
    }
}

}  // namespace Program
