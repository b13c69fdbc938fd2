#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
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
    void BlankRow(int row) override;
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
    KeyInfo ReadKey() override;
    std::optional<SecureString> ReadLine() override;
    void Write(std::string_view text) override;
    void Beep(int frequencyHz, int durationMs) override;

    bool CursorVisible();

protected:
    // The next key press, waiting for it; nothing at the end of input.
    virtual std::optional<KeyInfo> NextKey() = 0;
    // Called after every change of the buffer, outside the lock.
    virtual void OnChanged() {}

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
    mutable std::mutex mutex_;
    ScreenBuffer buffer_;
    bool cursorVisible_ = true;
};

}  // namespace Platform
