/*
 * Derives a CoinTossLayout for one buffer width from fixed cell strides and text widths, then
 * stacks the status and control rows under however many rows the bit groups take.
 */
#include "app/coin_toss/coin_toss_layout.h"

#include "ui/word_grid.h"

namespace Program {

namespace {

constexpr int kGroupStride = 28;
constexpr int kMostGroupsPerRow = 4;
constexpr int kWordStride = kWordGridCellWidth;
// On the coin toss screens a word cell goes without its four trailing spaces.
constexpr int kWordTextWidth = 12;
constexpr int kMostWordsPerRow = 6;

}  // namespace

CoinTossLayout FitCoinTossLayout(int bitsTop, int wordCount, int bufferWidth, std::span<const ControlLine> controls) {
    CoinTossLayout layout;
    // Integer arithmetic: 12 words give 384 / 3 = 128 bits, 18 give 192 and 24 give 256.
    layout.targetBits = wordCount * 32 / 3;
    layout.bufferWidth = bufferWidth;
    layout.groupsPerRow = CellsPerRow(bufferWidth, kGroupStride, kBitGroupTextWidth, kMostGroupsPerRow);
    layout.bitRows = RowsOfCells(wordCount, layout.groupsPerRow);
    // For example, bitsTop 3 with 3 group rows puts the status on row 8 and the first control line
    // on row 10.
    layout.statusRow = bitsTop + layout.bitRows + 2;
    layout.controlsRow = layout.statusRow + 2;
    layout.wordsPerRow = CellsPerRow(bufferWidth, kWordStride, kWordTextWidth, kMostWordsPerRow);
    layout.controlLines = BreakControlLines(controls, bufferWidth);
    return layout;
}

}  // namespace Program
