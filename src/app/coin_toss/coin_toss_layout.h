#pragma once

#include <span>
#include <string>
#include <vector>

#include "ui/fitted_layout.h"

namespace Program {

// The rows of a coin toss screen at one buffer width. The bit groups stand four to a row where
// they fit and fewer in a narrower window, and every row below follows from the rows they take:
// the status line two rows below the last group row, the control lines two rows below that.
struct CoinTossLayout {
    int targetBits = 0;     // bits to capture: words * 32 / 3, 128, 192 or 256
    int bufferWidth = 0;    // the width the layout was made for
    int groupsPerRow = 4;   // bit groups a row: 4 from 111 columns
    int bitRows = 0;        // rows of bit groups
    int statusRow = 0;
    int controlsRow = 0;    // first control row; the result heading later
    int wordsPerRow = 6;    // result words a row: 6 from 92 columns
    std::vector<std::string> controlLines;  // the control lines, broken to the width

    int ControlRows() const { return static_cast<int>(controlLines.size()); }
};

// The layout of `wordCount` (12, 18 or 24) words' groups under the count line on bitsTop.
CoinTossLayout FitCoinTossLayout(int bitsTop, int wordCount, int bufferWidth, std::span<const ControlLine> controls);

// The longest text of a bit group with its word, e.g. "00000000000 (2048=abstract)".
inline constexpr int kBitGroupTextWidth = 27;

}  // namespace Program
