#include "support/test_console.h"

#include <stdexcept>

#include "platform/console/frame_renderer.h"
#include "platform/console/key_decoder.h"
#include "platform/text/unicode.h"

TestConsole::TestConsole(int windowWidth, int windowHeight, int bufferHeight)
    : BufferedConsole(windowWidth, windowHeight, bufferHeight) {}

void TestConsole::QueueKey(int keyCode, char32_t keyChar) {
    std::lock_guard lock(scriptMutex_);
    script_.emplace_back(Platform::KeyInfo{keyCode, keyChar});
}

void TestConsole::QueueText(std::string_view text) {
    for (char32_t ch : Platform::DecodeUtf8(text)) {
        const Platform::KeyInfo key = Platform::KeyForCharacter(ch);
        QueueKey(key.key, key.keyChar);
    }
}

void TestConsole::QueueInput(std::string_view bytes) {
    Platform::KeyDecoder decoder;
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    decoder.Flush();
    std::lock_guard lock(scriptMutex_);
    while (const auto key = decoder.Next()) {
        script_.emplace_back(*key);
    }
}

void TestConsole::QueueLine(std::string line) {
    std::lock_guard lock(scriptMutex_);
    script_.emplace_back(std::move(line));
}

void TestConsole::QueueEndOfInput() {
    std::lock_guard lock(scriptMutex_);
    script_.emplace_back(EndOfInput{});
}

void TestConsole::QueueResize(int windowWidth, int windowHeight) {
    std::lock_guard lock(scriptMutex_);
    script_.emplace_back(WindowSize{windowWidth, windowHeight});
}

void TestConsole::ApplyQueuedResizes() {
    while (!script_.empty()) {
        const auto* size = std::get_if<WindowSize>(&script_.front());
        if (size == nullptr) {
            return;
        }
        Resize(size->width, size->height);
        script_.pop_front();
    }
}

std::size_t TestConsole::PendingInput() {
    std::lock_guard lock(scriptMutex_);
    return script_.size();
}

bool TestConsole::InputWaiting() {
    std::lock_guard lock(scriptMutex_);
    ApplyQueuedResizes();
    return !script_.empty() && std::holds_alternative<Platform::KeyInfo>(script_.front());
}

std::optional<Platform::KeyInfo> TestConsole::NextKey() {
    std::lock_guard lock(scriptMutex_);
    ApplyQueuedResizes();
    if (script_.empty()) {
        throw ScriptExhausted();
    }
    Entry entry = std::move(script_.front());
    script_.pop_front();
    if (std::holds_alternative<EndOfInput>(entry)) {
        return std::nullopt;
    }
    if (auto* key = std::get_if<Platform::KeyInfo>(&entry)) {
        return *key;
    }
    throw std::logic_error("The screen read a key where the script holds a line: " +
                           std::get<std::string>(entry));
}

std::optional<Platform::SecureString> TestConsole::ReadLine() {
    std::optional<Platform::SecureString> line;
    {
        std::lock_guard lock(scriptMutex_);
        ApplyQueuedResizes();
        if (script_.empty()) {
            throw ScriptExhausted();
        }
        if (auto* text = std::get_if<std::string>(&script_.front())) {
            line = Platform::SecureString(*text);
            script_.pop_front();
        }
    }
    if (!line) {
        return BufferedConsole::ReadLine();
    }
    Write(*line);
    Write("\n");
    return line;
}

std::string TestConsole::Row(int row) {
    return WithBuffer([&](Platform::ScreenBuffer& b) {
        std::u32string text;
        for (int column = 0; column < b.Width(); ++column) {
            text.push_back(b.At(column, row).ch);
        }
        text.erase(text.find_last_not_of(U' ') + 1);
        return std::string(Platform::EncodeUtf8(text));
    });
}

std::vector<std::string> TestConsole::Shown() {
    const Platform::Frame frame = WithBuffer([&](Platform::ScreenBuffer& b) { return Platform::Frame::FromBuffer(b, true); });
    std::vector<std::string> rows;
    for (int row = 0; row < frame.height; ++row) {
        std::u32string text;
        for (int column = 0; column < frame.width; ++column) {
            text.push_back(frame.cells[static_cast<std::size_t>(row * frame.width + column)].ch);
        }
        text.erase(text.find_last_not_of(U' ') + 1);
        rows.emplace_back(Platform::EncodeUtf8(text));
    }
    return rows;
}

std::vector<std::string> TestConsole::Rows(int first, int last) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) {
        rows.push_back(Row(row));
    }
    return rows;
}

Platform::ConsoleColor TestConsole::ForegroundAt(int column, int row) {
    return WithBuffer([&](Platform::ScreenBuffer& b) { return b.At(column, row).foreground; });
}

Platform::ConsoleColor TestConsole::BackgroundAt(int column, int row) {
    return WithBuffer([&](Platform::ScreenBuffer& b) { return b.At(column, row).background; });
}

int TestConsole::TakeBells() {
    return WithBuffer([](Platform::ScreenBuffer& b) { return b.TakeBells(); });
}

std::vector<std::pair<int, int>> TestConsole::Beeps() {
    std::lock_guard lock(scriptMutex_);
    return beeps_;
}

void TestConsole::Beep(int frequencyHz, int durationMs) {
    BufferedConsole::Beep(frequencyHz, durationMs);
    std::lock_guard lock(scriptMutex_);
    beeps_.emplace_back(frequencyHz, durationMs);
}

void TestConsole::Resize(int windowWidth, int windowHeight) {
    WithBuffer([&](Platform::ScreenBuffer& b) { b.Resize(windowWidth, windowHeight); });
}
