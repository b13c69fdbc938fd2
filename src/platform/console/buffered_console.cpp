#include "platform/console/buffered_console.h"

#include <algorithm>
#include <vector>

#include "platform/errors.h"
#include "platform/text/unicode.h"

namespace Platform {

BufferedConsole::BufferedConsole(int windowWidth, int windowHeight, int bufferHeight)
    : buffer_(windowWidth, windowHeight, bufferHeight) {}

void BufferedConsole::Clear() {
    WithBuffer([](ScreenBuffer& b) { b.Clear(); });
    OnChanged();
}

CursorPosition BufferedConsole::GetCursorPosition() {
    return WithBuffer([](ScreenBuffer& b) { return b.Cursor(); });
}

void BufferedConsole::SetCursorPosition(int column, int row) {
    WithBuffer([&](ScreenBuffer& b) { b.SetCursor(column, row); });
    OnChanged();
}

void BufferedConsole::BlankRow(int row) {
    WithBuffer([&](ScreenBuffer& b) { b.BlankRow(row); });
    OnChanged();
}

void BufferedConsole::SetCursorVisible(bool visible) {
    {
        std::lock_guard lock(mutex_);
        cursorVisible_ = visible;
    }
    OnChanged();
}

bool BufferedConsole::CursorVisible() {
    std::lock_guard lock(mutex_);
    return cursorVisible_;
}

int BufferedConsole::WindowTop() {
    return WithBuffer([](ScreenBuffer& b) { return b.WindowTop(); });
}

int BufferedConsole::WindowWidth() {
    return WithBuffer([](ScreenBuffer& b) { return b.Width(); });
}

int BufferedConsole::WindowHeight() {
    return WithBuffer([](ScreenBuffer& b) { return b.WindowHeight(); });
}

int BufferedConsole::BufferWidth() {
    return WithBuffer([](ScreenBuffer& b) { return b.Width(); });
}

int BufferedConsole::BufferHeight() {
    return WithBuffer([](ScreenBuffer& b) { return b.Height(); });
}

ConsoleColor BufferedConsole::GetForegroundColor() {
    return WithBuffer([](ScreenBuffer& b) { return b.Foreground(); });
}

ConsoleColor BufferedConsole::GetBackgroundColor() {
    return WithBuffer([](ScreenBuffer& b) { return b.Background(); });
}

void BufferedConsole::SetForegroundColor(ConsoleColor color) {
    WithBuffer([&](ScreenBuffer& b) { b.SetForeground(color); });
}

void BufferedConsole::SetBackgroundColor(ConsoleColor color) {
    WithBuffer([&](ScreenBuffer& b) { b.SetBackground(color); });
}

void BufferedConsole::ResetColor() {
    WithBuffer([](ScreenBuffer& b) { b.ResetColors(); });
}

namespace {

// The wheel moves the view by three rows (or, with Shift, three columns), Shift+Left/Right by a
// tab stop's width, Shift+Page Up/Down by the window's height.
constexpr int kWheelStep = 3;
constexpr int kColumnStep = 8;

}  // namespace

bool BufferedConsole::TakenByView(const KeyInfo& key) {
    int rows = 0;
    int columns = 0;
    switch (key.mouse) {
        case MouseReport::WheelUp: (key.shift ? columns : rows) = -kWheelStep; break;
        case MouseReport::WheelDown: (key.shift ? columns : rows) = kWheelStep; break;
        case MouseReport::WheelLeft: columns = -kWheelStep; break;
        case MouseReport::WheelRight: columns = kWheelStep; break;
        case MouseReport::Other: return true;  // a click is never a key
        case MouseReport::None:
            if (!key.shift) return false;
            if (key.key == Key::PageUp || key.key == Key::PageDown) {
                rows = WindowHeight() * (key.key == Key::PageUp ? -1 : 1);
            } else if (key.key == Key::LeftArrow || key.key == Key::RightArrow) {
                columns = key.key == Key::LeftArrow ? -kColumnStep : kColumnStep;
            } else {
                return false;
            }
            break;
    }
    WithBuffer([&](ScreenBuffer& b) { b.MoveView(rows, columns); });
    OnChanged();
    return true;
}

void BufferedConsole::ReadAhead(bool wait) {
    while (!ahead_ && (wait || InputWaiting())) {
        const std::optional<KeyInfo> key = NextKey();
        if (key && TakenByView(*key)) {
            continue;
        }
        if (key && WithBuffer([](ScreenBuffer& b) { return b.ViewToWindow(); })) {
            OnChanged();
        }
        ahead_ = key;
    }
}

std::optional<KeyInfo> BufferedConsole::NextScreenKey() {
    ReadAhead(true);
    const std::optional<KeyInfo> key = *ahead_;
    // A typed password's character does not stay behind in the read-ahead.
    if (*ahead_) {
        **ahead_ = KeyInfo{};
    }
    ahead_.reset();
    return key;
}

std::optional<KeyInfo> BufferedConsole::PeekKey() {
    ReadAhead(false);
    return ahead_ ? *ahead_ : std::nullopt;
}

bool BufferedConsole::KeyAvailable() {
    ReadAhead(false);
    return ahead_.has_value();
}

KeyInfo BufferedConsole::ReadKey() {
    if (auto key = NextScreenKey()) {
        return *key;
    }
    throw Program::IoError("The console input has ended.");
}

namespace {

// A kept byte stands in the line as a code point that no typed character can be.
constexpr char32_t kRawByteBase = 0xDC00;

bool IsRawByte(char32_t c) { return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF; }

SecureString LineBytes(std::u32string_view line) {
    SecureString bytes;
    for (const char32_t c : line) {
        if (IsRawByte(c)) {
            bytes.push_back(static_cast<char>(c - kRawByteBase));
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return bytes;
}

}  // namespace

std::optional<SecureString> BufferedConsole::ReadLine() { return ReadEchoedLine(false); }

std::optional<SecureString> BufferedConsole::ReadPath() { return ReadEchoedLine(true); }

std::optional<SecureString> BufferedConsole::ReadEchoedLine(bool keepRawBytes) {
    // The line may be a note or another secret: its code points are wiped when it ends.
    SecureU32String line;
    // Where the echo of each code point began, so that Backspace takes back exactly its cells:
    // two for a wide character, one after a wrap that left the last column blank.
    std::vector<CursorPosition> starts;
    // Marks before the line's first character have no cell of the line to join: joined to the
    // prompt's last cell, no Backspace could take them off, so they are not echoed.
    const auto echo = [&](ScreenBuffer& b, std::size_t i) {
        starts.push_back(b.Cursor());
        if (std::any_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        [](char32_t c) { return CharacterWidth(c) != 0; })) {
            b.Write(std::u32string_view(&line[i], 1));
        }
    };
    for (;;) {
        const auto key = NextScreenKey();
        if (!key) {
            return std::nullopt;
        }
        if (key->key == Key::Enter) {
            Write("\n");
            return LineBytes(line);
        }
        if (key->keyChar == U'\x04' && line.empty()) {
            // Ctrl+D on an empty line ends the input; the line is ended on screen as Enter would,
            // so what follows does not land on the prompt's row.
            Write("\n");
            return std::nullopt;
        }
        if (key->key == Key::Backspace) {
            if (!line.empty()) {
                // A combining mark is taken off its character by writing the character again
                // with the marks that are left.
                const bool mark = CharacterWidth(line.back()) == 0;
                line.pop_back();
                std::size_t from = line.size();
                while (mark && from > 0 && CharacterWidth(line[from - 1]) == 0) {
                    --from;
                }
                if (mark && from > 0) {
                    --from;
                }
                WithBuffer([&](ScreenBuffer& b) {
                    const CursorPosition start = starts[from];
                    const CursorPosition cursor = b.Cursor();
                    const int cells = (cursor.row - start.row) * b.Width() + cursor.column - start.column;
                    b.SetCursor(start.column, start.row);
                    b.Write(SecureU32String(static_cast<std::size_t>(std::max(cells, 0)), U' '));
                    b.SetCursor(start.column, start.row);
                    starts.resize(from);
                    for (std::size_t i = from; i < line.size(); ++i) {
                        echo(b, i);
                    }
                });
                OnChanged();
            }
            continue;
        }
        if (key->keyChar >= 0x20 && key->keyChar != 0x7f) {
            line.push_back(key->keyChar);
            WithBuffer([&](ScreenBuffer& b) { echo(b, line.size() - 1); });
            OnChanged();
        } else if (keepRawBytes && key->rawSize > 0) {
            for (std::size_t i = 0; i < key->rawSize; ++i) {
                line.push_back(kRawByteBase + key->rawBytes[i]);
                WithBuffer([](ScreenBuffer& b) { b.Write(std::u32string_view(&kReplacementCharacter, 1)); });
            }
            OnChanged();
        }
    }
}

void BufferedConsole::Write(std::string_view text) {
    const SecureU32String codePoints = DecodeUtf8(text);
    WithBuffer([&](ScreenBuffer& b) { b.Write(codePoints); });
    OnChanged();
}

void BufferedConsole::Beep(int frequencyHz, int durationMs) {
    if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0) {
        throw Program::OutOfRangeError("A beep needs a frequency of 37 to 32767 Hz and a positive duration.");
    }
    WithBuffer([](ScreenBuffer& b) { b.Write(U"\a"); });
    OnChanged();
}

}  // namespace Platform
