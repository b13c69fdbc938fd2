/*
 * Builds one word-grid cell in secure strings: the number goes through std::to_chars into a sized
 * buffer, then is padded and joined to the word.
 */
#include "ui/word_grid.h"

#include <charconv>
#include <limits>

namespace Program {

Platform::SecureString NumberText(int number) {
    // digits10 + 2 leaves room for every digit of any int plus a minus sign.
    Platform::SecureString digits(std::size_t{std::numeric_limits<int>::digits10 + 2}, '\0');
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    // Trims the unused zero bytes.
    digits.resize(static_cast<std::size_t>(written.ptr - digits.data()));
    return digits;
}

Platform::SecureString FormatWordGridCell(int number, std::string_view word) {
    const Platform::SecureString digits = NumberText(number);
    Platform::SecureString cell;
    cell.reserve(digits.size() + word.size() + 16);
    // For example, 7 becomes " 7" and 12 gets no padding.
    if (digits.size() < 2) {
        cell.append(2 - digits.size(), ' ');
    }
    cell += digits;
    cell += ". ";
    cell += word;
    if (word.size() < 8) {
        cell.append(8 - word.size(), ' ');
    }
    cell += "    ";
    return cell;
}

}  // namespace Program
