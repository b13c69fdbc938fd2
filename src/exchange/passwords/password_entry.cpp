#include "exchange/passwords/password_entry.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/passwords/password_rules.h"
#include "exchange/passwords/password_strength_bar.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/fitted_layout.h"

namespace Program {

namespace {

// The text typed so far, as UTF-8.
class TypedPassword {
public:
    void Append(char32_t character) { Platform::AppendUtf8(text_, character); }

    // Takes back the last character; false when there is none.
    bool RemoveLast() {
        if (text_.empty()) {
            return false;
        }
        std::size_t end = text_.size() - 1;
        while (end > 0 && (static_cast<std::uint8_t>(text_[end]) & 0xC0) == 0x80) {
            --end;
        }
        text_.resize(end);
        return true;
    }

    std::string_view View() const { return text_; }
    Platform::SecureString Take() { return std::move(text_); }
    // In UTF-16 code units, as the screens count typed characters.
    int Length() const { return static_cast<int>(Platform::Utf16Length(View())); }

private:
    Platform::SecureString text_;
};

// Characters 0..31 and 127..159; keys that type nothing (arrows, function keys) report 0.
bool IsControlCharacter(char32_t character) {
    return character <= 31 || (character >= 127 && character <= 159);
}

constexpr std::string_view kRejection =
    "Password must be at least 16 characters and reach Fair strength before continuing.";

struct EntryRows {
    int startColumn;
    int entryRow;
    int barRow;
    int requirementRow;
    int messageRow;
    int messageRows = 1;  // rows the rejection took when last shown, broken at spaces
};

void ClearMessage(const EntryRows& rows) {
    const int lastRow = Platform::CurrentConsole().BufferHeight() - 1;
    for (int row = rows.messageRow; row < rows.messageRow + rows.messageRows && row <= lastRow; ++row) {
        ClearBufferRow(row);
    }
}

// The red rejection from the message row, on as many rows as the buffer's width needs.
void ShowRejection(EntryRows& rows) {
    Platform::Console& console = Platform::CurrentConsole();
    ClearMessage(rows);
    const std::vector<std::string> lines = BreakLine(kRejection, " ", console.BufferWidth());
    rows.messageRows = static_cast<int>(lines.size());
    for (int i = 0; i < rows.messageRows && rows.messageRow + i < console.BufferHeight(); ++i) {
        ClearBufferRow(rows.messageRow + i);
        WriteColored(lines[static_cast<std::size_t>(i)], Platform::ConsoleColor::Red);
    }
}

// Blanks the entry field and writes one '*' per character, as far as the row has room.
void Redraw(const EntryRows& rows, const TypedPassword& text) {
    Platform::Console& console = Platform::CurrentConsole();
    ClearMessage(rows);
    const int room = std::max(console.BufferWidth() - rows.startColumn - 1, 0);
    console.SetCursorPosition(rows.startColumn, rows.entryRow);
    console.Write(std::string(static_cast<std::size_t>(room), ' '));
    console.SetCursorPosition(rows.startColumn, rows.entryRow);
    console.Write(std::string(static_cast<std::size_t>(std::min(text.Length(), room)), '*'));
    DrawPasswordStrengthBar(text.View(), rows.barRow, rows.requirementRow);
}

void PlaceCursorAfterText(const EntryRows& rows, const TypedPassword& text) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetCursorPosition(std::min(rows.startColumn + text.Length(), console.BufferWidth() - 1), rows.entryRow);
}

}  // namespace

Platform::SecureString ReadPassword() { return Platform::CurrentConsole().ReadMaskedLine(); }

Platform::SecureString ReadDecryptionPassword() {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        console.Write("Enter password: ");
        Platform::SecureString password = ReadPassword();
        if (!password.empty()) {
            return password;
        }
        WriteLineColored("Password Cannot Be Empty. Please Try Again.", Platform::ConsoleColor::Red);
    }
}

Platform::SecureString ReadPasswordWithStrengthBar() {
    Platform::Console& console = Platform::CurrentConsole();
    const Platform::CursorPosition start = console.GetCursorPosition();
    const int lastRow = console.BufferHeight() - 1;
    EntryRows rows{start.column, start.row, std::min(start.row + 1, lastRow), std::min(start.row + 2, lastRow),
                         std::min(start.row + 3, lastRow)};
    TypedPassword text;

    DrawPasswordStrengthBar({}, rows.barRow, rows.requirementRow);
    console.SetCursorPosition(rows.startColumn, rows.entryRow);
    for (;;) {
        const Platform::KeyInfo key = console.ReadKey();
        if (key.key == Platform::Key::Enter) {
            if (PasswordMeetsRequirements(text.View())) {
                console.SetCursorPosition(0, std::min(rows.messageRow + 1, console.BufferHeight() - 1));
                return text.Take();
            }
            ShowRejection(rows);
            PlaceCursorAfterText(rows, text);
            continue;
        }
        if (key.key == Platform::Key::Backspace) {
            text.RemoveLast();
        } else if (!IsControlCharacter(key.keyChar)) {
            text.Append(key.keyChar);
        } else {
            continue;
        }
        Redraw(rows, text);
        PlaceCursorAfterText(rows, text);
    }
}

}  // namespace Program
