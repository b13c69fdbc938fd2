#pragma once

#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/console/buffered_console.h"

// A console for screen tests: the real screen buffer of a chosen size, fed from a script of key
// presses and lines. A screen that asks for more input than the script holds gets
// ScriptExhausted, so a test never hangs.
class TestConsole : public Platform::BufferedConsole {
public:
    struct ScriptExhausted : std::exception {
        const char* what() const noexcept override { return "The test console's script ran out."; }
    };

    explicit TestConsole(int windowWidth = 120, int windowHeight = 30,
                         int bufferHeight = Platform::ScreenBuffer::kDefaultHeight);

    // One key press with its code and typed character.
    void QueueKey(int keyCode, char32_t keyChar = 0);
    // Each character of the UTF-8 text as one key press (letters give the upper-case letter's
    // code, digits 48..57).
    void QueueText(std::string_view text);
    // The Escape key.
    void QueueEscape();
    // The password's characters as key presses, then Enter, as typed at a masked prompt.
    void TypePassword(std::string_view password);
    // A whole line for ReadLine (echoed there like typed text).
    void QueueLine(std::string line);
    // ReadLine gets no line, as at the end of input.
    void QueueEndOfInput();
    // The window takes this size when the screen reads past this point of the script.
    void QueueResize(int windowWidth, int windowHeight);
    // The user waits for the screen: the keys queued after this arrive only once the screen waits
    // for input, while those queued before it were typed ahead, as the program worked.
    void QueuePause();
    // Number of script entries not yet consumed.
    std::size_t PendingInput();

    // The key presses and mouse reports a terminal's bytes decode to, the view's among them.
    void QueueInput(std::string_view bytes);
    // A script in steps: "|" the user waiting for the screen (QueuePause), "=W,H" a resize, any
    // other step the bytes a terminal sends ("\r" Enter, "\b" Backspace, "\x1b" Escape, text).
    void QueueSteps(const std::vector<std::string>& steps);
    std::optional<Platform::SecureString> ReadLine() override;
    std::optional<Platform::SecureString> ReadPath() override;

    // The rows the terminal shows (the view), as Row gives them.
    std::vector<std::string> Shown();
    // Text of a buffer row (UTF-8), trailing spaces removed.
    std::string Row(int row);
    // Rows first..last (inclusive), as Row gives them.
    std::vector<std::string> Rows(int first, int last);
    // The first rows, each followed by a row of letters for its cells' foreground colours, and
    // the cursor: two screens compared whole.
    std::vector<std::string> Picture(int rows);
    // The first buffer row that reads exactly the text, from the top down to the cursor's row or
    // the window's last row, whichever is lower; -1 when none does.
    int RowOf(std::string_view text);
    // The character of a cell (Platform::kWideRightHalf for a wide character's right half).
    char32_t CharacterAt(int column, int row);
    Platform::ConsoleColor ForegroundAt(int column, int row);
    Platform::ConsoleColor BackgroundAt(int column, int row);
    // The bytes that bring a blank terminal to what the window shows now.
    std::string RenderedWindow();
    // Bell characters written since the last call.
    int TakeBells();
    // Beeps asked for, as (frequency, duration).
    std::vector<std::pair<int, int>> Beeps();
    void Beep(int frequencyHz, int durationMs) override;
    // Changes the window size as a terminal resize would.
    void Resize(int windowWidth, int windowHeight);
    // Where the echo of the line being read begins (a row above 0 once scrolled away); nothing
    // while no line is read.
    std::optional<Platform::CursorPosition> FieldStart();

protected:
    std::optional<Platform::KeyInfo> NextKey() override;
    bool InputWaiting() override;
    // The pauses and resizes before the next entry pass; true after a resize or before a key.
    bool WaitForInputOrResize() override;

private:
    struct EndOfInput {};
    struct Pause {};
    struct WindowSize {
        int width;
        int height;
    };
    using Entry = std::variant<Platform::KeyInfo, std::string, EndOfInput, WindowSize, Pause>;

    // A queued line, when the script holds one next; otherwise the keys are read as typed.
    std::optional<Platform::SecureString> ScriptedLine(bool path);
    // Applies the resizes at the front of the script; the lock is held.
    void ApplyQueuedResizes();
    // A screen waits for input: the pauses and resizes at the front of the script pass; the lock
    // is held. Raises ScriptExhausted when nothing is left.
    void WaitForInput();

    std::mutex scriptMutex_;
    std::deque<Entry> script_;
    std::vector<std::pair<int, int>> beeps_;
};
