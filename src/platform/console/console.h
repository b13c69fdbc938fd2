#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Platform {

// The 16 console colours with their console numbers, plus the terminal's own colour.
enum class ConsoleColor : int {
    Black = 0,
    DarkBlue = 1,
    DarkGreen = 2,
    DarkCyan = 3,
    DarkRed = 4,
    DarkMagenta = 5,
    DarkYellow = 6,
    Gray = 7,
    DarkGray = 8,
    Blue = 9,
    Green = 10,
    Cyan = 11,
    Red = 12,
    Magenta = 13,
    Yellow = 14,
    White = 15,
    Default = 16,
};

// Console key codes that the screens test.
namespace Key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Clear = 12;  // keypad "5" with Num Lock off
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Spacebar = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int LeftArrow = 37;
inline constexpr int UpArrow = 38;
inline constexpr int RightArrow = 39;
inline constexpr int DownArrow = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int D0 = 48;  // digit-row "0"; "1".."9" follow
inline constexpr int A = 65;   // letters "A".."Z" are 65..90
inline constexpr int NumPad0 = 96;  // keypad "0"; "1".."9" follow
inline constexpr int Multiply = 106;  // keypad "*"; "+", ",", "-", ".", "/" follow
inline constexpr int F1 = 112;  // F2..F24 follow

// The key code of the letter key "A".."Z" (upper or lower case typed).
constexpr int Letter(char upper) { return A + (upper - 'A'); }
}  // namespace Key

// What a mouse report from the terminal was. Reports are input, but never key presses.
enum class MouseReport : std::uint8_t { None, WheelUp, WheelDown, WheelLeft, WheelRight, Other };

// One key press: the key code and the character it typed (0 for keys that type none), or a mouse
// report. `shift` is set where the terminal reports Shift (with keys that type no character, and
// with the mouse); the console moves its view on Shift+Page Up/Down, Shift+Left/Right and the
// wheel, and hands none of these, nor any mouse report, to a screen.
struct KeyInfo {
    int key = 0;
    char32_t keyChar = 0;
    bool shift = false;
    MouseReport mouse = MouseReport::None;
    // The bytes of a key of code 0 that are no UTF-8 of a printable character (a file name may
    // hold such bytes), 1 to 4 of them; none for every other key.
    std::array<std::uint8_t, 4> rawBytes{};
    std::uint8_t rawSize = 0;
};

struct CursorPosition {
    int column = 0;
    int row = 0;
};

// The console operations the screens use. Positions are columns and rows of the screen buffer,
// counted from 0; the window shows the buffer from its top row on. Sizes are read anew at each
// call. Text is UTF-8.
class Console {
public:
    virtual ~Console() = default;

    // Blanks the whole buffer in the current colours; cursor and window top go to row 0.
    virtual void Clear() = 0;
    virtual CursorPosition GetCursorPosition() = 0;
    // Raises OutOfRangeError when a value is negative, above 32766 or below the buffer's last row.
    // A column right of the buffer (a window narrowed meanwhile) is taken, and text written there
    // is clipped until a line break or a new position.
    virtual void SetCursorPosition(int column, int row) = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // Blanks a buffer row from the column on (the whole row by default), its last column and the
    // columns a narrowed window hides included, in the current colours; the cursor stays where it
    // is (writing the last column would move it on to the next row). Raises OutOfRangeError for a
    // row outside the buffer.
    virtual void BlankRow(int row, int fromColumn = 0) = 0;

    virtual int WindowTop() = 0;
    virtual int WindowWidth() = 0;
    virtual int WindowHeight() = 0;
    virtual int BufferWidth() = 0;
    virtual int BufferHeight() = 0;

    virtual ConsoleColor GetForegroundColor() = 0;
    virtual ConsoleColor GetBackgroundColor() = 0;
    virtual void SetForegroundColor(ConsoleColor color) = 0;
    virtual void SetBackgroundColor(ConsoleColor color) = 0;
    // Back to the colours the console had when the program started.
    virtual void ResetColor() = 0;

    // Waits for one key; nothing is echoed.
    virtual KeyInfo ReadKey() = 0;
    // True while a key waits; never blocks and consumes nothing.
    virtual bool KeyAvailable() = 0;
    // The key that waits, left for the next read; nothing when none does. Never blocks.
    virtual std::optional<KeyInfo> PeekKey() = 0;
    // Counts the changes of the window's size, so that a screen can tell whether the size it drew
    // its picture at is still the window's.
    virtual std::uint64_t SizeChanges() = 0;
    // Waits for one key as ReadKey does, unless the window's size changed since SizeChanges gave
    // `drawnAt` (taken before the picture was drawn): then it returns nothing at once, so that the
    // screen draws its picture again at the new size before it reads on.
    virtual std::optional<KeyInfo> ReadKeyUnlessResized(std::uint64_t drawnAt) = 0;
    // Drops every key that waits (the end of input stays), so that the next key read was pressed
    // after what the screen shows now. Never blocks.
    void DiscardWaitingKeys();
    // The echoed line up to Enter, without the line break; no line at end of input.
    virtual std::optional<SecureString> ReadLine() = 0;
    // The same for a path, which is bytes: typed bytes that are no UTF-8 of a printable character
    // are kept as they came, each echoed as U+FFFD, so that every file name can be typed.
    virtual std::optional<SecureString> ReadPath() = 0;
    // A password up to Enter, echoed as one '*' per character, the line then ended; control
    // characters and keys that type none are ignored. Raises IoError at the end of input.
    virtual SecureString ReadMaskedLine() = 0;

    // Written at the cursor, which advances; "\n" starts a new line, "\b" steps one column back,
    // the bell character rings.
    virtual void Write(std::string_view text) = 0;
    void WriteLine(std::string_view text = {}) {
        Write(text);
        Write("\n");
    }

    // Frequency 37..32767 Hz and a duration above 0 ms, else OutOfRangeError.
    virtual void Beep(int frequencyHz, int durationMs) = 0;
};

// The console every screen writes to. The owner installs it with ScopedConsole for as long as it
// lives (the terminal in the program, a scripted console in the tests).
Console& CurrentConsole();

class ScopedConsole {
public:
    explicit ScopedConsole(Console& console);
    ~ScopedConsole();
    ScopedConsole(const ScopedConsole&) = delete;
    ScopedConsole& operator=(const ScopedConsole&) = delete;

private:
    Console* previous_;
};

}  // namespace Platform
