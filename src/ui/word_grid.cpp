#include "ui/word_grid.h"

namespace Program {

std::string FormatWordGridCell(int number, std::string_view word) {
    std::string cell = std::to_string(number);
    if (cell.size() < 2) {
        cell.insert(0, 2 - cell.size(), ' ');
    }
    cell += ". ";
    cell += word;
    if (word.size() < 8) {
        cell.append(8 - word.size(), ' ');
    }
    cell += "    ";
    return cell;
}

}  // namespace Program
