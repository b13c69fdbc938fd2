#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace Program {

// The credits screen's clearing of a window row: blanks the row with w = buffer width - 1 spaces,
// leaving the cursor behind them. Does nothing for a negative row or one not below the window
// height. Takes no lock. Other screens clear any buffer row with ClearBufferRow.
void ClearLine(std::int32_t row);

// Sounds a tone; when the beep fails, writes the bell character instead; never fails.
void BeepSafe(std::int32_t frequency, std::int32_t duration);

// Rewrites a whole row (w columns) with the text placed at column x, which may be negative
// (the characters left of the screen are cut off), in the foreground colour; then resets the
// colours. An absent text counts as empty. Does nothing for a row outside the window height or
// when w is not positive. Holds consoleLock while it writes.
void BlitRowClipped(std::int32_t row, std::optional<std::string_view> text, std::int32_t x,
                    Platform::ConsoleColor color);

// Clears the row (w spaces), then writes the text at its start in the colour, without a line
// break, and resets the colours; all of it holding consoleLock.
void WriteStatus(std::int32_t row, std::string_view text, Platform::ConsoleColor color);

// The lines of a paragraph filled greedily to a width, split at spaces only. Lazy: the text is
// split when the first line is asked for, and every walk starts again from the text. An absent or
// empty text gives one empty line; a text of spaces only gives none; a word longer than the width
// keeps a line of its own.
class WrappedLines {
public:
    WrappedLines(std::optional<std::string> text, std::int32_t width);

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        Iterator() = default;  // the end of every walk
        reference operator*() const { return line_; }
        pointer operator->() const { return &line_; }
        Iterator& operator++();
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return finished_ == other.finished_; }

    private:
        friend class WrappedLines;
        explicit Iterator(const WrappedLines* lines);
        void Advance();

        const WrappedLines* lines_ = nullptr;
        std::vector<std::string_view> words_;
        std::size_t next_ = 0;
        std::string buffer_;
        std::string line_;
        bool emptyTextDone_ = false;
        bool finished_ = true;
    };

    Iterator begin() const { return Iterator(this); }
    Iterator end() const { return Iterator(); }

private:
    std::optional<std::string> text_;
    std::int32_t width_;
};

WrappedLines WrapConsoleText(std::optional<std::string> text, std::int32_t width);

}  // namespace Program
