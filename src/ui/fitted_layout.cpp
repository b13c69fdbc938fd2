/*
 * Sizes grids and breaks lines to the console width, measuring text in terminal cells through
 * CharacterWidth rather than in bytes. Pieces splits a line at each separator into byte ranges,
 * and Trimmed drops the ASCII spaces around them. BreakLine packs consecutive pieces greedily into
 * rows, and LongestPiece and the control-line helpers reuse the same splitting.
 */
#include "ui/fitted_layout.h"

#include <algorithm>

#include "platform/text/unicode.h"

namespace Program {

namespace {

// The cells the text takes on screen: a message may carry a path or a system's words in any
// script, and a row holds cells, not bytes.
std::size_t Cells(std::string_view text) {
    std::size_t cells = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Platform::DecodedCodePoint decoded = Platform::DecodeUtf8At(text, at);
        cells += static_cast<std::size_t>(Platform::CharacterWidth(decoded.value));
        at = decoded.next;
    }
    return cells;
}

struct Piece {
    std::size_t begin;
    std::size_t end;
};

// The pieces between separators. Punctuation that starts a separator (the "." of ". ") ends the
// piece before it; the rest of the separator belongs to no piece.
std::vector<Piece> Pieces(std::string_view line, std::string_view separator) {
    // This is the offset of the separator's first space, or the separator's full length when it
    // has none. So ". " keeps 1 byte (the period) on the piece before, " " keeps none, and a
    // separator without spaces stays whole on the piece before.
    const std::size_t kept = std::min(separator.find(' '), separator.size());
    std::vector<Piece> pieces;
    std::size_t begin = 0;
    for (;;) {
        // An empty separator makes one piece of the whole line, since find of an empty needle
        // would match at begin every time.
        const std::size_t at = separator.empty() ? std::string_view::npos : line.find(separator, begin);
        if (at == std::string_view::npos) {
            pieces.push_back({begin, line.size()});
            return pieces;
        }
        pieces.push_back({begin, at + kept});
        begin = at + separator.size();
    }
}

std::string_view Trimmed(std::string_view text) {
    // Only ASCII spaces are dropped; an all-space text gives an empty view.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

int CellsPerRow(int bufferWidth, int cellStride, int textWidth, int mostPerRow) {
    if (bufferWidth < textWidth) {
        return 1;
    }
    // Example: width 80, stride 20 and text 18 give (80 - 18) / 20 + 1 = 4 cells, starting at 0,
    // 20, 40 and 60, the last ending in column 77.
    return std::clamp((bufferWidth - textWidth) / cellStride + 1, 1, mostPerRow);
}

// Rounds up: 10 cells at 4 a row take 3 rows.
int RowsOfCells(int cells, int perRow) { return (cells + perRow - 1) / perRow; }

std::vector<std::string> BreakLine(std::string_view line, std::string_view separator, int bufferWidth) {
    // Room leaves the last column free; widths of 1 or less give 0 room.
    const auto room = static_cast<std::size_t>(std::max(bufferWidth - 1, 0));
    if (Cells(line) <= room) {
        return {std::string(line)};
    }
    const std::vector<Piece> pieces = Pieces(line, separator);
    std::vector<std::string> rows;
    std::size_t first = 0;
    while (first < pieces.size()) {
        std::size_t last = first;
        // Grows the row while the span from the first piece through the next one, with the
        // separators inside it kept, still fits once trimmed. A single piece wider than room still
        // becomes a row because last starts at first.
        while (last + 1 < pieces.size() &&
               Cells(Trimmed(line.substr(pieces[first].begin, pieces[last + 1].end - pieces[first].begin))) <= room) {
            ++last;
        }
        // Example: 'Enter: Open. Esc: Back' with separator '. ' at width 14 (room 13) is 22 cells,
        // so it breaks into the rows 'Enter: Open.' and 'Esc: Back'.
        rows.emplace_back(Trimmed(line.substr(pieces[first].begin, pieces[last].end - pieces[first].begin)));
        first = last + 1;
    }
    return rows;
}

int LongestPiece(std::string_view line, std::string_view separator) {
    std::size_t longest = 0;
    for (const Piece& piece : Pieces(line, separator)) {
        longest = std::max(longest, Cells(Trimmed(line.substr(piece.begin, piece.end - piece.begin))));
    }
    return static_cast<int>(longest);
}

std::vector<std::string> BreakControlLines(std::span<const ControlLine> controls, int bufferWidth) {
    std::vector<std::string> lines;
    for (const ControlLine& control : controls) {
        for (std::string& row : BreakLine(control.text, control.separator, bufferWidth)) {
            lines.push_back(std::move(row));
        }
    }
    return lines;
}

// Zero for an empty span.
int LongestControlPiece(std::span<const ControlLine> controls) {
    int longest = 0;
    for (const ControlLine& control : controls) {
        longest = std::max(longest, LongestPiece(control.text, control.separator));
    }
    return longest;
}

}  // namespace Program
