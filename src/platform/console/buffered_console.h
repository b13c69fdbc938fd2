#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/console/echo_field.h"
#include "platform/console/screen_buffer.h"

namespace Platform {

// The console operations over a ScreenBuffer, safe to call from several threads. Subclasses
// supply the keys and learn of changes: the terminal draws them, the test console keeps them.
class BufferedConsole : public Console {
public:
    BufferedConsole(int windowWidth, int windowHeight, int bufferHeight);

    void Clear() override;
    CursorPosition GetCursorPosition() override;
    void SetCursorPosition(int column, int row) override;
    void SetCursorVisible(bool visible) override;
    void BlankRow(int row, int fromColumn = 0) override;
    int WindowTop() override;
    int WindowWidth() override;
    int WindowHeight() override;
    int BufferWidth() override;
    int BufferHeight() override;
    ConsoleColor GetForegroundColor() override;
    ConsoleColor GetBackgroundColor() override;
    void SetForegroundColor(ConsoleColor color) override;
    void SetBackgroundColor(ConsoleColor color) override;
    void ResetColor() override;
    // The keys and mouse reports that move the view never reach a screen; the first other key
    // brings the view back to the window and is delivered as usual.
    KeyInfo ReadKey() override;
    std::uint64_t SizeChanges() override;
    std::optional<KeyInfo> ReadKeyUnlessResized(std::uint64_t drawnAt) override;
    bool KeyAvailable() override;
    std::optional<KeyInfo> PeekKey() override;
    std::optional<SecureString> ReadLine() override;
    std::optional<SecureString> ReadPath() override;
    SecureString ReadMaskedLine() override;
    void Write(std::string_view text) override;
    void Beep(int frequencyHz, int durationMs) override;

    bool CursorVisible();

protected:
    // The next key press or mouse report, waiting for it; nothing at the end of input.
    virtual std::optional<KeyInfo> NextKey() = 0;
    // True while a key, a mouse report or the end of input waits; never blocks, consumes nothing.
    virtual bool InputWaiting() = 0;
    // Blocks until input may wait or the window may have changed size, and takes the size it has
    // now; false where no size change can wake it (ReadKey then waits for the key).
    virtual bool WaitForInputOrResize() { return false; }
    // Called after every change of the buffer, outside the lock.
    virtual void OnChanged() {}
    // The terminal took a new size: the buffer follows, and a line being typed is drawn anew.
    void ResizeBuffer(int windowWidth, int windowHeight);
    // Where the echo of the line being typed begins; nothing while no line is read.
    std::optional<CursorPosition> EchoFieldStart();

    // Runs f with the buffer locked.
    template <typename F>
    auto WithBuffer(F&& f) {
        std::lock_guard lock(mutex_);
        return f(buffer_);
    }
    template <typename F>
    auto WithBuffer(F&& f) const {
        std::lock_guard lock(mutex_);
        return f(buffer_);
    }

private:
    // How long ReadAhead reads: until it has a key, or only while input waits.
    enum class ReadAheadMode { UntilAKey, WhileInputWaits };
    // Reads input, making the view moves it holds, until a key for a screen or the end of input
    // is read ahead; WhileInputWaits stops sooner, when no more input waits.
    void ReadAhead(ReadAheadMode mode);
    // The next key for a screen, waiting for it; nothing at the end of input.
    std::optional<KeyInfo> NextScreenKey();
    // Moves the view when the key or report asks for it; true when it is not for a screen.
    bool TakenByView(const KeyInfo& key);
    enum class RawBytes { Dropped, Kept };
    // The line up to Enter; nothing at the end of input, or at Ctrl+D on an empty line unless
    // masked (a password ignores control characters).
    std::optional<SecureString> ReadEchoedLine(LineEcho echo, RawBytes rawBytes);

    mutable std::mutex mutex_;
    ScreenBuffer buffer_;
    bool cursorVisible_ = true;
    std::uint64_t sizeChanges_ = 0;
    // The line being read, while one is: a resize redraws it.
    std::optional<EchoField> field_;
    // A key KeyAvailable read ahead for the screen; an empty one is the end of input.
    std::optional<std::optional<KeyInfo>> ahead_;
};

}  // namespace Platform
