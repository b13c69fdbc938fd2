#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Layouts that follow the window's width: grids hold as many whole cells a row as fit, and fixed
// lines break at their separators. Where the full layout fits, it is the full layout.
namespace Program {

// Cells of a grid side by side in a buffer `bufferWidth` columns wide. Cells start every
// `cellStride` columns and the text of one is at most `textWidth` columns, so a row's last cell
// may end in the buffer's last column (only positioned writes draw cells). At least 1, at most
// `mostPerRow`.
int CellsPerRow(int bufferWidth, int cellStride, int textWidth, int mostPerRow);

// Rows that `cells` cells take at `perRow` a row (perRow at least 1).
int RowsOfCells(int cells, int perRow);

// A fixed line cut into as few rows as the buffer needs: it breaks only where `separator` stands,
// the separator and the spaces around a break are dropped (punctuation that starts the separator,
// as in ". ", stays at the end of the row), and the text between breaks is kept as it is. A row
// fits when its cells leave the buffer's last column free, so a line break written after it never
// wraps first. A piece longer than that keeps a row of its own. The whole line when it fits.
std::vector<std::string> BreakLine(std::string_view line, std::string_view separator, int bufferWidth);

// The longest row BreakLine can give for the line, whatever the width: its longest piece.
int LongestPiece(std::string_view line, std::string_view separator);

// One control line of a screen and where it may break when the window is too narrow for it.
struct ControlLine {
    std::string_view text;
    std::string_view separator;
};

// The control lines broken to the buffer width, each at its own separator, in order.
std::vector<std::string> BreakControlLines(std::span<const ControlLine> controls, int bufferWidth);

// The widest piece of the control lines that no break can split.
int LongestControlPiece(std::span<const ControlLine> controls);

}  // namespace Program
