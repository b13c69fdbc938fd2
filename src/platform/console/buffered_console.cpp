/*
 * Presents a ScreenBuffer as a console: every read or change of the buffer goes through
 * WithBuffer, and changes to what is shown are followed by OnChanged. Keys are read one ahead into
 * ahead_, which ReadAhead fills from NextKey after letting view keys scroll the buffer.
 * NextScreenKey, PeekKey and KeyAvailable all take from that slot, so a key peeked at is the key
 * read next. Line reads keep an EchoField in field_ for the length of the call. ResizeBuffer
 * redraws that field and counts real size changes, which ReadKeyUnlessResized compares with the
 * count a caller drew at.
 */
#include "platform/console/buffered_console.h"

#include <utility>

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

void BufferedConsole::BlankRow(int row, int fromColumn) {
    WithBuffer([&](ScreenBuffer& b) { b.BlankRow(row, fromColumn); });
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

// The buffer is as wide as the window: both widths read the same value.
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

// A key that moves the view is used up here and never reaches a reader; Shift+Page Up in a window
// 25 rows high moves the view by -25 rows, and Shift+Right moves it by 8 columns.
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

void BufferedConsole::ReadAhead(ReadAheadMode mode) {
    // ahead_ holds one read-ahead result, which may be the end of input (a filled slot holding no
    // key) and stops the loop as a key does; WhileInputWaits reads only keys already waiting, so
    // it does not block.
    while (!ahead_ && (mode == ReadAheadMode::UntilAKey || InputWaiting())) {
        const std::optional<KeyInfo> key = NextKey();
        if (key && TakenByView(*key)) {
            continue;
        }
        // A key that reaches the reader brings a scrolled view back to the window, with a redraw
        // only when the view actually moved.
        if (key && WithBuffer([](ScreenBuffer& b) { return b.ViewToWindow(); })) {
            OnChanged();
        }
        ahead_ = key;
    }
}

std::optional<KeyInfo> BufferedConsole::NextScreenKey() {
    ReadAhead(ReadAheadMode::UntilAKey);
    // ReadAhead with UntilAKey leaves the slot filled, with either a key or the end of input.
    const std::optional<KeyInfo> key = *ahead_;
    // A typed password's character does not stay behind in the read-ahead.
    if (*ahead_) {
        **ahead_ = KeyInfo{};
    }
    ahead_.reset();
    return key;
}

std::optional<KeyInfo> BufferedConsole::PeekKey() {
    ReadAhead(ReadAheadMode::WhileInputWaits);
    // None stands both for no key waiting and for the end of input.
    return ahead_ ? *ahead_ : std::nullopt;
}

bool BufferedConsole::KeyAvailable() {
    ReadAhead(ReadAheadMode::WhileInputWaits);
    // Also true at the end of input, so a ReadKey that follows throws instead of waiting.
    return ahead_.has_value();
}

KeyInfo BufferedConsole::ReadKey() {
    if (auto key = NextScreenKey()) {
        return *key;
    }
    throw Program::IoError("The console input has ended.");
}

std::uint64_t BufferedConsole::SizeChanges() {
    std::lock_guard lock(mutex_);
    return sizeChanges_;
}

// drawnAt is a SizeChanges value taken when the caller drew; once the count differs, none is
// returned, and a key already read ahead stays in the slot for the next read.
std::optional<KeyInfo> BufferedConsole::ReadKeyUnlessResized(std::uint64_t drawnAt) {
    for (;;) {
        // Looking for input takes the resizes that came before it.
        const bool available = KeyAvailable();
        if (SizeChanges() != drawnAt) {
            return std::nullopt;
        }
        // With no key waiting, WaitForInputOrResize is asked to wait: true loops back to look
        // again, false falls through to a blocking ReadKey.
        if (available || !WaitForInputOrResize()) {
            return ReadKey();
        }
    }
}

// A plain line drops the raw bytes of keys that type no character, while a path keeps them through
// TypeRawByte.
std::optional<SecureString> BufferedConsole::ReadLine() { return ReadEchoedLine(LineEcho::Shown, RawBytes::Dropped); }

std::optional<SecureString> BufferedConsole::ReadPath() { return ReadEchoedLine(LineEcho::Shown, RawBytes::Kept); }

SecureString BufferedConsole::ReadMaskedLine() {
    if (auto line = ReadEchoedLine(LineEcho::Masked, RawBytes::Dropped)) {
        return std::move(*line);
    }
    throw Program::IoError("The console input has ended.");
}

void BufferedConsole::ResizeBuffer(int windowWidth, int windowHeight) {
    WithBuffer([&](ScreenBuffer& b) {
        // Only a change of width or window height counts, so a resize to the same size does not
        // make ReadKeyUnlessResized give up.
        if (windowWidth != b.Width() || windowHeight != b.WindowHeight()) {
            ++sizeChanges_;
        }
        b.Resize(windowWidth, windowHeight);
        // A line being read is laid out again for the new size.
        if (field_) {
            field_->Redraw(b);
        }
    });
}

std::optional<CursorPosition> BufferedConsole::EchoFieldStart() {
    return WithBuffer([&](ScreenBuffer& b) -> std::optional<CursorPosition> {
        return field_ ? std::optional(field_->Start(b)) : std::nullopt;
    });
}

namespace {

// What a key types into a line: controls and keys that type no character are no text. A password
// also takes no character of 127..159; a line keeps those, and its echo shows them as U+FFFD.
bool TypesText(const KeyInfo& key, LineEcho echo) {
    if (key.keyChar < 0x20 || key.keyChar == 0x7f) {
        return false;
    }
    // For example, keyChar 0x85 types into a shown line but not into a password, while 0x7f and
    // anything below 0x20 type into neither.
    return echo == LineEcho::Shown || key.keyChar < 0x80 || key.keyChar >= 0xa0;
}

}  // namespace

std::optional<SecureString> BufferedConsole::ReadEchoedLine(LineEcho echo, RawBytes rawBytes) {
    // The field exists only while this call runs, and EchoFieldStart and ResizeBuffer reach it
    // through field_.
    WithBuffer([&](ScreenBuffer& b) { field_.emplace(b, echo); });
    // The field, and the line it holds, end with the read on every path.
    struct FieldEnd {
        BufferedConsole& console;
        ~FieldEnd() {
            console.WithBuffer([&](ScreenBuffer&) { console.field_.reset(); });
        }
    } fieldEnd{*this};
    const auto edit = [&](auto&& change) { WithBuffer([&](ScreenBuffer&) { change(*field_); }); };
    // The keys that already wait (a paste) change the line first; the field is drawn once.
    const auto show = [&] {
        WithBuffer([&](ScreenBuffer& b) { field_->Show(b); });
        OnChanged();
    };
    for (;;) {
        const auto key = NextScreenKey();
        if (!key) {
            show();
            return std::nullopt;
        }
        if (key->key == Key::Enter) {
            show();
            // The line is taken before the newline is written and before FieldEnd resets the
            // field.
            SecureString line = WithBuffer([&](ScreenBuffer&) { return field_->Line().Bytes(); });
            Write("\n");
            return line;
        }
        // Only a shown line treats Ctrl+D as the end of input; in a password read by
        // ReadMaskedLine it is a control that TypesText refuses, so it types nothing.
        if (echo == LineEcho::Shown && key->keyChar == U'\x04' &&
            WithBuffer([&](ScreenBuffer&) { return field_->Line().Empty(); })) {
            // Ctrl+D on an empty line ends the input; the line is ended on screen as Enter would,
            // so what follows does not land on the prompt's row.
            show();
            Write("\n");
            return std::nullopt;
        }
        if (key->key == Key::Backspace) {
            edit([](EchoField& field) { field.Backspace(); });
        } else if (TypesText(*key, echo)) {
            edit([&](EchoField& field) { field.Type(key->keyChar); });
        } else if (rawBytes == RawBytes::Kept && key->rawSize > 0) {
            edit([&](EchoField& field) {
                for (std::size_t i = 0; i < key->rawSize; ++i) {
                    field.TypeRawByte(key->rawBytes[i]);
                }
            });
        }
        if (!KeyAvailable()) {
            show();
        }
    }
}

void BufferedConsole::Write(std::string_view text) {
    const SecureU32String codePoints = DecodeUtf8(text);
    WithBuffer([&](ScreenBuffer& b) { b.Write(codePoints); });
    OnChanged();
}

void BufferedConsole::Beep(int frequencyHz, int durationMs) {
    // Only the arguments are checked; the sound is the bell character written through the buffer
    // like any text, so an out-of-range call throws before anything is written.
    if (frequencyHz < 37 || frequencyHz > 32767 || durationMs <= 0) {
        throw Program::OutOfRangeError("A beep needs a frequency of 37 to 32767 Hz and a positive duration.");
    }
    WithBuffer([](ScreenBuffer& b) { b.Write(U"\a"); });
    OnChanged();
}

}  // namespace Platform
