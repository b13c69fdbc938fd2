/*
 * Implements TestConsole over BufferedConsole. The queue methods append entries to script_ under
 * scriptMutex_. The input hooks (NextKey, ReadLine, ReadPath, InputWaiting, WaitForInputOrResize)
 * take those entries from the front, passing pauses and resizes first. The read-back methods look
 * at the screen buffer through WithBuffer and reduce each row to text with RowText.
 */
#include "support/test_console.h"

#include <algorithm>
#include <stdexcept>

#include "platform/console/frame_renderer.h"
#include "platform/console/key_decoder.h"
#include "platform/text/unicode.h"

namespace {

// A row's text as a terminal shows it: a wide character once, marks after their character.
template <typename CellAt>
std::string RowText(int width, CellAt cellAt) {
    // Built from code points so that trimming and wide-character skipping work on characters, not
    // bytes.
    std::u32string text;
    for (int column = 0; column < width; ++column) {
        const Platform::Cell& cell = cellAt(column);
        // The right half of a wide character is skipped, so the character appears only once in the
        // row text.
        if (cell.ch == Platform::kWideRightHalf) {
            continue;
        }
        text.push_back(cell.ch);
        for (const char32_t mark : cell.marks) {
            // Zero entries in marks are unused slots.
            if (mark != 0) text.push_back(mark);
        }
    }
    // A row of only spaces gives npos, and npos + 1 wraps to 0, so the whole text is erased and
    // the row reads as empty.
    text.erase(text.find_last_not_of(U' ') + 1);
    return std::string(Platform::EncodeUtf8(text));
}

}  // namespace

TestConsole::TestConsole(int windowWidth, int windowHeight, int bufferHeight)
    : BufferedConsole(windowWidth, windowHeight, bufferHeight) {}

void TestConsole::QueueKey(int keyCode, char32_t keyChar) {
    std::lock_guard lock(scriptMutex_);
    script_.emplace_back(Platform::KeyInfo{keyCode, keyChar});
}

void TestConsole::QueueEscape() { QueueKey(Platform::Key::Escape, U'\x1b'); }

void TestConsole::TypePassword(std::string_view password) {
    QueueText(password);
    QueueKey(Platform::Key::Enter, U'\r');
}

void TestConsole::QueueText(std::string_view text) {
    for (char32_t ch : Platform::DecodeUtf8(text)) {
        const Platform::KeyInfo key = Platform::KeyForCharacter(ch);
        QueueKey(key.key, key.keyChar);
    }
}

void TestConsole::QueueInput(std::string_view bytes) {
    Platform::KeyDecoder decoder;
    // Decoding runs outside the lock, and Flush makes the decoder give up any bytes it still holds
    // before the keys are drained.
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    decoder.Flush();
    std::lock_guard lock(scriptMutex_);
    while (const auto key = decoder.Next()) {
        script_.emplace_back(*key);
    }
}

void TestConsole::QueueSteps(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        if (step == "|") {
            QueuePause();
        } else if (step.starts_with("=")) {
            const std::size_t comma = step.find(',');
            // For "=80,24" the comma is at 3, so substr(1, 2) gives "80" and substr(4) gives "24";
            // a malformed step makes std::stoi throw.
            QueueResize(std::stoi(step.substr(1, comma - 1)), std::stoi(step.substr(comma + 1)));
        } else {
            QueueInput(step);
        }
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
    // Called with scriptMutex_ already held, so it does not lock; it stops at the first entry that
    // is not a resize.
    while (!script_.empty()) {
        const auto* size = std::get_if<WindowSize>(&script_.front());
        if (size == nullptr) {
            return;
        }
        Resize(size->width, size->height);
        script_.pop_front();
    }
}

void TestConsole::QueuePause() {
    std::lock_guard lock(scriptMutex_);
    script_.emplace_back(Pause{});
}

void TestConsole::WaitForInput() {
    ApplyQueuedResizes();
    // Pauses and resizes may alternate at the front; both are consumed until a key, line or end of
    // input is next.
    while (!script_.empty() && std::holds_alternative<Pause>(script_.front())) {
        script_.pop_front();
        ApplyQueuedResizes();
    }
    if (script_.empty()) {
        throw ScriptExhausted();
    }
}

std::size_t TestConsole::PendingInput() {
    std::lock_guard lock(scriptMutex_);
    // Counts every entry, including pauses and resizes.
    return script_.size();
}

bool TestConsole::InputWaiting() {
    std::lock_guard lock(scriptMutex_);
    ApplyQueuedResizes();
    // Pauses are not consumed here, so keys queued before a pause count as typed ahead, while keys
    // after it wait until the screen itself waits.
    return !script_.empty() && std::holds_alternative<Platform::KeyInfo>(script_.front());
}

bool TestConsole::WaitForInputOrResize() {
    std::lock_guard lock(scriptMutex_);
    bool resized = false;
    while (!script_.empty() &&
           (std::holds_alternative<Pause>(script_.front()) || std::holds_alternative<WindowSize>(script_.front()))) {
        if (const auto* size = std::get_if<WindowSize>(&script_.front())) {
            Resize(size->width, size->height);
            resized = true;
        }
        script_.pop_front();
    }
    // After a resize the screen draws again before it waits, even when nothing follows.
    if (resized) {
        return true;
    }
    if (script_.empty()) {
        throw ScriptExhausted();
    }
    // A queued line or end of input gives false, so the screen does not read it as a key.
    return std::holds_alternative<Platform::KeyInfo>(script_.front());
}

std::optional<Platform::KeyInfo> TestConsole::NextKey() {
    std::lock_guard lock(scriptMutex_);
    WaitForInput();
    // Moved out before pop_front, because popping destroys the front element.
    Entry entry = std::move(script_.front());
    script_.pop_front();
    if (std::holds_alternative<EndOfInput>(entry)) {
        return std::nullopt;
    }
    if (auto* key = std::get_if<Platform::KeyInfo>(&entry)) {
        return *key;
    }
    // A queued line at this point means the script and the screen disagree, so the test fails
    // loudly rather than skipping the line.
    throw std::logic_error("The screen read a key where the script holds a line: " +
                           std::get<std::string>(entry));
}

std::optional<Platform::SecureString> TestConsole::ReadLine() { return ScriptedLine(false); }

std::optional<Platform::SecureString> TestConsole::ReadPath() { return ScriptedLine(true); }

std::optional<Platform::SecureString> TestConsole::ScriptedLine(bool path) {
    std::optional<Platform::SecureString> line;
    {
        std::lock_guard lock(scriptMutex_);
        WaitForInput();
        if (auto* text = std::get_if<std::string>(&script_.front())) {
            line = Platform::SecureString(*text);
            script_.pop_front();
        }
    }
    if (!line) {
        // With no queued line at the front, the base class reads the input key by key, as when the
        // user types.
        return path ? BufferedConsole::ReadPath() : BufferedConsole::ReadLine();
    }
    // The scripted line is echoed with its newline, as a typed line would be.
    Write(*line);
    Write("\n");
    return line;
}

std::string TestConsole::RenderedWindow() {
    const bool cursorVisible = CursorVisible();
    const Platform::Frame frame =
        WithBuffer([&](Platform::ScreenBuffer& b) { return Platform::Frame::FromBuffer(b, cursorVisible); });
    return std::string(Platform::FrameRenderer().Render(frame));
}

std::string TestConsole::Row(int row) {
    return WithBuffer([&](Platform::ScreenBuffer& b) {
        return RowText(b.Width(), [&](int column) -> const Platform::Cell& { return b.At(column, row); });
    });
}


int TestConsole::RowOf(std::string_view text) {
    // For example, with WindowTop 10 and height 30 the window ends at row 39; a cursor on row 45
    // extends the search to 45.
    const int last = std::max(GetCursorPosition().row, WindowTop() + WindowHeight() - 1);
    for (int row = 0; row <= last; ++row) {
        if (Row(row) == text) {
            return row;
        }
    }
    return -1;
}

std::vector<std::string> TestConsole::Shown() {
    const Platform::Frame frame = WithBuffer([&](Platform::ScreenBuffer& b) { return Platform::Frame::FromBuffer(b, true); });
    std::vector<std::string> rows;
    for (int row = 0; row < frame.height; ++row) {
        rows.push_back(RowText(frame.width, [&](int column) -> const Platform::Cell& {
            // Frame cells are stored row by row, frame.width cells per row.
            return frame.cells[static_cast<std::size_t>(row * frame.width + column)];
        }));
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

std::vector<std::string> TestConsole::Picture(int rows) {
    std::vector<std::string> picture;
    for (int row = 0; row < rows; ++row) {
        picture.push_back(Row(row));
        std::string colours;
        for (int column = 0; column < BufferWidth(); ++column) {
            // Each colour becomes a letter counted from 'a' by its enum value, so value 0 is 'a'
            // and value 2 is 'c'.
            colours.push_back(static_cast<char>('a' + static_cast<int>(ForegroundAt(column, row))));
        }
        picture.push_back(std::move(colours));
    }
    const Platform::CursorPosition cursor = GetCursorPosition();
    // The cursor is given as "column,row".
    picture.push_back(std::to_string(cursor.column) + "," + std::to_string(cursor.row));
    return picture;
}

char32_t TestConsole::CharacterAt(int column, int row) {
    return WithBuffer([&](Platform::ScreenBuffer& b) { return b.At(column, row).ch; });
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
    // The base class's beep still runs; beeps_ shares scriptMutex_ with the script.
    BufferedConsole::Beep(frequencyHz, durationMs);
    std::lock_guard lock(scriptMutex_);
    beeps_.emplace_back(frequencyHz, durationMs);
}

void TestConsole::Resize(int windowWidth, int windowHeight) { ResizeBuffer(windowWidth, windowHeight); }

std::optional<Platform::CursorPosition> TestConsole::FieldStart() { return EchoFieldStart(); }
