#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/word_cycle/word_cycle_session.h"
#include "platform/memory/secure_containers.h"

// The drawing routines of the word cycle screen. Each holds consoleLock for all of its writes,
// since the worker may be drawing the timer line meanwhile.
namespace Program {

// Clears rows top..top + rows, writes "Captured Numbers:" on row top and each entry i of
// `capturedNumbers` right-aligned in four columns at column (i mod 6) * 6 of row top + 1 + i / 6;
// the number of the completed last word (i = wordCount - 1) in green.
void DrawCapturedNumbers(std::int32_t top, std::int32_t rows);

// Whole 16-column word cells that a row of the buffer holds: 6 from 96 columns, at least 1.
int WordCellsPerRow(int bufferWidth);

// Writes the `wordCount` empty word grid cells from row top, cellsPerRow (1 to 6) to a row.
// Clears nothing first.
void DrawEmptyGrid(std::int32_t top, int cellsPerRow = 6);

// How a word cell is drawn: the last word of a finished mnemonic stands out in green.
enum class WordHighlight { None, Green };

// Writes the grid cell of `mnemonicWords`[index] (0 <= index < wordCount) at column
// (index mod cellsPerRow) * 16 of row top + index / cellsPerRow, in green when so highlighted;
// nothing when the cell would run past the buffer's right edge.
void DrawWord(std::int32_t top, std::int32_t index, WordHighlight highlight, int cellsPerRow = 6);

// Rewrites row 0: "Timer: ", the number right-aligned in four columns (or as many stars as it
// has digits when hidden), the speed `cycleSpeed`, then the green shuffle and yellow hidden tags.
void DrawTimerLine(std::int32_t number, bool shuffle, bool hidden);

// Writes the yellow control lines (three where they fit, more when broken at " | " in a narrow
// window) from the session's `controlsRow`; the cursor ends at the start of the dialogue row
// below them.
void DrawControlsPrompt(const WordCycleSession& session);

// Rows that DrawControlsPrompt takes at the buffer width.
int ControlsPromptRows(int bufferWidth);

// Rows that the tail-bit entry line of bitCount bits takes at the buffer width.
int FinalWordEntryRows(std::int32_t bitCount, int bufferWidth);

// The widest text of this screen that no layout breaks (the timer line with both tags).
int WidestUnbreakablePiece(std::int32_t bitCount);

// Reads `bitCount` tail bits (0 or 1, by the typed character) on row + 1 (and the rows below it
// when the line breaks between its hints in a narrow window) without Enter:
// Backspace undoes, other keys change nothing. Returns them in the order typed, or none after
// Escape; the entry rows are blank in both cases. Holds consoleLock only while drawing. While it
// waits, a resize or a wake-up runs `followWindow` (when given), which fits the screen to the
// window and gives the status row, or nothing while the window is too small for the screen; the
// entry is then drawn anew from its bits, below that row at the buffer's width.
std::optional<Platform::SecureNumbers> PromptManualFinalWordEntropyBits(
    std::int32_t bitCount, std::int32_t row,
    const std::function<std::optional<std::int32_t>()>& followWindow = {});

}  // namespace Program
