// A typed line is outside input: any bytes a terminal sends (valid and invalid UTF-8, wide
// characters, combining marks), Backspaces and resizes in any order. The line reader must never
// crash, and whenever it waits for a key the field must show exactly the line it holds (one star
// a UTF-16 code unit for a password), laid out from where the prompt ended, with the prompt left
// whole. Keys made together (the bytes of one step) wait together, as a paste's do.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>

#include "platform/console/key_decoder.h"
#include "platform/console/screen_buffer.h"
#include "platform/console/typed_line.h"
#include "platform/text/unicode.h"
#include "support/test_console.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

enum class Read { Line, Path, Masked };

// Characters a fuzzer would rarely make from bytes alone.
constexpr char32_t kInteresting[] = {
    U'\u0301', U'\u0302', U'\u20DD', U'\ud55c', U'\u4e2d', U'\U0001F511', U'\U0001F44D', U'\u00e9',
    U'\u200D', U'\u202E', U'\u2028', U'\uFFFD', U'\uFF21', U'a',        U' ',         U'\u0300',
};

// The line as the reader should hold it, kept from the keys handed to it.
struct ExpectedLine {
    struct Character {
        Platform::SecureString bytes;
        char32_t typed;  // U+FFFD for a raw byte
    };
    std::deque<Character> characters;

    Platform::SecureString Bytes() const {
        Platform::SecureString bytes;
        for (const Character& c : characters) bytes += c.bytes;
        return bytes;
    }
    // Each character as text from outside is shown, judged with its neighbours.
    Platform::SecureU32String Picture(Read read) const {
        Platform::SecureU32String typed;
        for (const Character& c : characters) typed.push_back(c.typed);
        Platform::SecureU32String picture;
        bool carried = false;
        Platform::ForEachShownCodePoint(typed, [&](std::size_t i, char32_t shown) {
            carried = carried || Platform::CharacterWidth(shown) != 0;
            if (read == Read::Masked) {
                picture.append(typed[i] > 0xFFFF ? 2 : 1, U'*');
            } else if (carried) {
                picture.push_back(shown);
            }
        });
        return picture;
    }
};

class CheckedConsole : public TestConsole {
public:
    CheckedConsole(int width, int windowHeight, int bufferHeight, Read read, std::span<const std::uint8_t> steps)
        : TestConsole(width, windowHeight, bufferHeight), read_(read), steps_(steps) {}

    // Writes the prompt where the field will begin.
    void Prompt(std::string_view prompt, int row) {
        SetCursorPosition(0, row);
        Write(prompt);
        prompt_ = prompt;
        promptEnd_ = GetCursorPosition();
        scrolledAtPrompt_ = Scrolled();
    }

    // What the read should give: the line, or nothing after Ctrl+D on an empty line.
    std::optional<Platform::SecureString> Expected() const {
        return endOfInput_ ? std::nullopt : std::optional(expected_.Bytes());
    }

protected:
    // The reader draws the line once no key waits, before it waits for the next.
    bool InputWaiting() override { return !pending_.empty(); }

    std::optional<Platform::KeyInfo> NextKey() override {
        if (pending_.empty()) {
            CheckField();
        }
        while (pending_.empty()) {
            if (steps_.empty()) {
                return Platform::KeyInfo{Platform::Key::Enter, U'\r'};
            }
            NextStep();
        }
        const Platform::KeyInfo key = pending_.front();
        pending_.pop_front();
        Expect(key);
        return key;
    }

private:
    std::uint8_t Take() {
        const std::uint8_t byte = steps_.empty() ? 0 : steps_.front();
        if (!steps_.empty()) steps_ = steps_.subspan(1);
        return byte;
    }

    void NextStep() {
        const std::uint8_t op = Take();
        switch (op % 8) {
            case 0: {
                const int width = 1 + Take() % 40;
                Resize(width, 1 + Take() % 12);
                CheckField();
                break;
            }
            case 1:
                pending_.push_back(Platform::KeyInfo{Platform::Key::Backspace, U'\b'});
                break;
            case 2:
                pending_.push_back(Platform::KeyForCharacter(kInteresting[Take() % std::size(kInteresting)]));
                break;
            case 3: {
                Platform::KeyDecoder decoder;
                for (int n = 1 + (op >> 3) % 6; n > 0 && !steps_.empty(); --n) {
                    const std::uint8_t byte = Take();
                    decoder.Feed(std::span(&byte, 1));
                }
                decoder.Flush();
                while (const auto key = decoder.Next()) {
                    // Keys that move the view never reach a line.
                    if (key->mouse == Platform::MouseReport::None && !key->shift) pending_.push_back(*key);
                }
                break;
            }
            default:
                pending_.push_back(Platform::KeyForCharacter(U'a' + (op >> 3) % 26));
                break;
        }
    }

    // What the reader does with the key, applied to the expected line.
    void Expect(const Platform::KeyInfo& key) {
        // A password takes no character of 127..159; a line keeps 128..159 and shows them as U+FFFD.
        const bool text = key.keyChar >= 0x20 && key.keyChar != 0x7f &&
                          (read_ != Read::Masked || key.keyChar < 0x80 || key.keyChar >= 0xa0);
        if (key.key == Platform::Key::Enter) {
            return;
        }
        if (key.keyChar == U'\x04' && read_ != Read::Masked && expected_.characters.empty()) {
            endOfInput_ = true;
        } else if (key.key == Platform::Key::Backspace) {
            if (!expected_.characters.empty()) expected_.characters.pop_back();
        } else if (text) {
            expected_.characters.push_back({Platform::SecureString(Platform::EncodeUtf8(key.keyChar).view()), key.keyChar});
        } else if (read_ == Read::Path) {
            for (std::size_t i = 0; i < key.rawSize; ++i) {
                expected_.characters.push_back(
                    {Platform::SecureString(1, static_cast<char>(key.rawBytes[i])), Platform::kReplacementCharacter});
            }
        }
    }

    std::uint64_t Scrolled() {
        return WithBuffer([](Platform::ScreenBuffer& b) { return b.ScrolledRows(); });
    }

    // The field's cells against the line's picture drawn on a fresh buffer from the same start.
    void CheckField() {
        const std::optional<Platform::CursorPosition> start = FieldStart();
        if (!start) {
            return;
        }
        const int promptRow = promptEnd_.row - static_cast<int>(Scrolled() - scrolledAtPrompt_);
        Require(start->column == promptEnd_.column);
        if (promptRow >= 0) {
            Require(start->row == promptRow);
        }
        const Platform::SecureU32String picture = expected_.Picture(read_);
        WithBuffer([&](Platform::ScreenBuffer& b) {
            const int width = b.Width();
            Platform::ScreenBuffer drawn(width, 1, b.Height() - std::min(start->row, 0) + 1);
            drawn.SetCursor(start->column, 0);
            if (start->column >= width) drawn.Write(U"\n");
            drawn.Write(picture);
            Require(drawn.ScrolledRows() == 0);
            Require(b.Cursor().column == drawn.Cursor().column && b.Cursor().row == drawn.Cursor().row + start->row);
            for (int row = std::max(start->row, 0); row < b.Height(); ++row) {
                for (int column = row == start->row ? std::min(start->column, width) : 0; column < width; ++column) {
                    Require(b.At(column, row) == drawn.At(column, row - start->row));
                }
            }
            if (promptRow >= 0) {
                for (int column = 0; column < std::min<int>(width, static_cast<int>(prompt_.size())); ++column) {
                    Require(b.At(column, promptRow).ch == static_cast<char32_t>(prompt_[static_cast<std::size_t>(column)]));
                }
            }
        });
    }

    Read read_;
    std::span<const std::uint8_t> steps_;
    std::deque<Platform::KeyInfo> pending_;
    ExpectedLine expected_;
    bool endOfInput_ = false;
    std::string_view prompt_;
    Platform::CursorPosition promptEnd_;
    std::uint64_t scrolledAtPrompt_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    // The first bytes choose the read, the prompt and the screen buffer: the prompt fits the
    // first width, and a buffer of few rows makes the field scroll.
    const auto read = static_cast<Read>(data[0] % 3);
    const std::string_view prompt = std::string_view("Enter path: ").substr(0, 1 + data[1] % 12);
    const int width = static_cast<int>(prompt.size()) + 1 + data[2] % 30;
    const int bufferHeight = 1 + data[3] % 24;
    CheckedConsole console(width, std::min(bufferHeight, 10), bufferHeight, read, std::span(data + 4, size - 4));
    console.Prompt(prompt, bufferHeight - 1);
    // The keys come from the console's own reading, not from the test console's script of lines.
    std::optional<Platform::SecureString> line;
    switch (read) {
        case Read::Line: line = console.Platform::BufferedConsole::ReadLine(); break;
        case Read::Path: line = console.Platform::BufferedConsole::ReadPath(); break;
        case Read::Masked: line = console.ReadMaskedLine(); break;
    }
    Require(line == console.Expected());
    return 0;
}
