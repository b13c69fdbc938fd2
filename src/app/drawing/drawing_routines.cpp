#include "app/drawing/drawing_routines.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "core/program_state.h"
#include "platform/text/unicode.h"

namespace Program {

namespace {

// A row of w characters leaves the buffer's last column alone, so the cursor does not wrap.
std::int32_t DrawableWidth() { return Platform::CurrentConsole().BufferWidth() - 1; }

// Characters, not bytes: a continuation byte of UTF-8 starts no character.
std::int64_t CharacterCount(std::string_view text) {
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; });
}

}  // namespace

void ClearLine(std::int32_t row) {
    Platform::Console& console = Platform::CurrentConsole();
    if (row < 0 || row >= console.WindowHeight()) {
        return;
    }
    const std::int32_t width = DrawableWidth();
    // The last column too: after a window was narrowed it may hold a letter of a text that lay
    // there, which would stay behind when the window widens again.
    if (width > 0) {
        console.BlankRow(row);
    }
    console.SetCursorPosition(0, row);
    console.Write(std::string(static_cast<std::size_t>(std::max(width, 0)), ' '));
}

void BeepSafe(std::int32_t frequency, std::int32_t duration) {
    Platform::Console& console = Platform::CurrentConsole();
    try {
        console.Beep(frequency, duration);
    } catch (...) {
        try {
            console.Write("\a");
        } catch (...) {
            // A tone is decoration: nothing is shown when neither way works.
        }
    }
}

void BlitRowClipped(std::int32_t row, std::optional<std::string_view> text, std::int32_t x,
                    Platform::ConsoleColor color) {
    Platform::Console& console = Platform::CurrentConsole();
    const std::int32_t width = DrawableWidth();
    if (row < 0 || row >= console.WindowHeight() || width <= 0) {
        return;
    }
    const Platform::SecureU32String characters = Platform::DecodeUtf8(text.value_or(std::string_view()));
    const auto length = static_cast<std::int32_t>(characters.size());
    std::int32_t skip = 0;
    if (x < 0) {
        skip = -x;
        x = 0;
    }
    const std::int32_t visible = std::min(std::max(width - x, 0), std::max(length - skip, 0));
    // A window narrowed since the caller measured it: the spaces stop at the row's end, so they
    // never wrap onto the rows below.
    Platform::SecureU32String line(static_cast<std::size_t>(std::min(x, width)), U' ');
    if (visible > 0) {
        line.append(characters, static_cast<std::size_t>(skip), static_cast<std::size_t>(visible));
    }
    line.append(static_cast<std::size_t>(std::max(width - x - visible, 0)), U' ');

    std::lock_guard lock(consoleLock);
    console.BlankRow(row);
    console.SetCursorPosition(0, row);
    console.SetForegroundColor(color);
    console.Write(Platform::EncodeUtf8(line));
    console.ResetColor();
}

void WriteStatus(std::int32_t row, std::string_view text, Platform::ConsoleColor color) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    console.SetCursorPosition(0, row);
    console.Write(std::string(static_cast<std::size_t>(std::max(DrawableWidth(), 0)), ' '));
    console.SetCursorPosition(0, row);
    console.SetForegroundColor(color);
    console.Write(text);
    console.ResetColor();
}

WrappedLines::WrappedLines(std::optional<std::string> text, std::int32_t width)
    : text_(std::move(text)), width_(width) {}

WrappedLines::Iterator::Iterator(const WrappedLines* lines) : lines_(lines), finished_(false) {
    Advance();
}

WrappedLines::Iterator& WrappedLines::Iterator::operator++() {
    Advance();
    return *this;
}

void WrappedLines::Iterator::Advance() {
    const std::optional<std::string>& text = lines_->text_;
    if (!text || text->empty()) {
        if (emptyTextDone_) {
            finished_ = true;
        } else {
            emptyTextDone_ = true;
            line_.clear();
        }
        return;
    }
    if (words_.empty() && next_ == 0) {
        std::string_view rest = *text;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            if (!word.empty()) {
                words_.push_back(word);
            }
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    while (next_ < words_.size()) {
        const std::string_view word = words_[next_++];
        if (buffer_.empty()) {
            buffer_ = word;
        } else if (CharacterCount(buffer_) + 1 + CharacterCount(word) > lines_->width_) {
            line_ = std::exchange(buffer_, std::string(word));
            return;
        } else {
            buffer_ += ' ';
            buffer_ += word;
        }
    }
    if (!buffer_.empty()) {
        line_ = std::exchange(buffer_, std::string());
        return;
    }
    finished_ = true;
}

WrappedLines WrapConsoleText(std::optional<std::string> text, std::int32_t width) {
    return WrappedLines(std::move(text), width);
}

}  // namespace Program
