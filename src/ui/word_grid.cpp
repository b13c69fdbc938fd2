#include "ui/word_grid.h"

namespace Program {

Platform::SecureString FormatWordGridCell(int number, std::string_view word) {
    const std::string digits = std::to_string(number);
    Platform::SecureString cell;
    cell.reserve(digits.size() + word.size() + 16);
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
