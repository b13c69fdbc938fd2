#include "exchange/passwords/password_entry.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/passwords/password_strength_bar.h"
#include "exchange/passwords/rated_password.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/fitted_layout.h"

namespace Program {

namespace {

// Characters 0..31 and 127..159; keys that type nothing (arrows, function keys) report 0.
bool IsControlCharacter(char32_t character) {
    return character <= 31 || (character >= 127 && character <= 159);
}

constexpr std::string_view kRejection =
    "Password must be at least 16 characters and reach Fair strength before continuing.";

// The new password's entry: its stars on the entry row and, below, the strength bar, the
// requirements and the rejection when one shows, all drawn from the password at the buffer's
// width of the moment. Rows past the buffer's last row are drawn on it.
class StrengthEntry {
public:
    StrengthEntry() {
        const Platform::CursorPosition start = Platform::CurrentConsole().GetCursorPosition();
        startColumn_ = start.column;
        entryRow_ = start.row;
    }

    RatedPassword& Password() { return password_; }
    void SetRejected(bool rejected) { rejected_ = rejected; }

    // The bar and the requirements for the empty text, the cursor at the entry.
    void DrawStart() {
        const Rows rows = Layout();
        DrawPasswordStrengthBar(password_, rows.bar, rows.requirements);
        drawnEnd_ = rows.message;
        PlaceCursor();
    }

    // Everything, leaving nothing of an earlier drawing at another width below the entry.
    void Draw() {
        Platform::Console& console = Platform::CurrentConsole();
        const Rows rows = Layout();
        const std::vector<std::string> message =
            rejected_ ? BreakLine(kRejection, " ", console.BufferWidth()) : std::vector<std::string>{};
        const int end = rows.message + std::max(static_cast<int>(message.size()), 1);
        for (int row = rows.bar; row < std::max(drawnEnd_, end); ++row) {
            console.BlankRow(Clamped(row));
        }
        drawnEnd_ = end;

        // The whole field is blanked, its last column too: a wider window may have left a star there.
        const int room = std::max(console.BufferWidth() - startColumn_ - 1, 0);
        console.BlankRow(entryRow_, startColumn_);
        console.SetCursorPosition(startColumn_, entryRow_);
        console.Write(std::string(std::min(password_.Length(), static_cast<std::size_t>(room)), '*'));
        DrawPasswordStrengthBar(password_, rows.bar, rows.requirements);
        for (std::size_t i = 0; i < message.size(); ++i) {
            ClearBufferRow(Clamped(rows.message + static_cast<int>(i)));
            WriteColored(message[i], Platform::ConsoleColor::Red);
        }
        PlaceCursor();
    }

    // Where the caller goes on: column 0 of the row below the message row.
    void LeaveBelow() {
        Platform::CurrentConsole().SetCursorPosition(0, Clamped(Layout().message + 1));
    }

private:
    struct Rows {
        int bar;
        int requirements;
        int message;  // where the rejection begins; unclamped, as are the others
    };

    Rows Layout() const {
        const int width = Platform::CurrentConsole().BufferWidth();
        const int bar = entryRow_ + 1;
        const int requirements = bar + StrengthBarRows(width);
        return {bar, requirements, requirements + RequirementRows(width)};
    }

    static int Clamped(int row) { return std::min(row, Platform::CurrentConsole().BufferHeight() - 1); }

    void PlaceCursor() {
        Platform::Console& console = Platform::CurrentConsole();
        const int column = startColumn_ + static_cast<int>(std::min<std::size_t>(password_.Length(), 32766));
        console.SetCursorPosition(std::min(column, console.BufferWidth() - 1), entryRow_);
    }

    int startColumn_ = 0;
    int entryRow_ = 0;
    RatedPassword password_;
    bool rejected_ = false;
    int drawnEnd_ = 0;  // one past the last row the last drawing used
};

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
    StrengthEntry entry;
    std::uint64_t drawnAt = console.SizeChanges();
    entry.DrawStart();
    for (;;) {
        // A resize while the entry waits draws it again at the new size at once.
        std::optional<Platform::KeyInfo> key = console.ReadKeyUnlessResized(drawnAt);
        bool changed = !key;
        // The keys that already wait (a paste) are all taken before the entry is drawn once.
        for (; key; key = console.KeyAvailable() ? std::optional(console.ReadKey()) : std::nullopt) {
            if (key->key == Platform::Key::Enter) {
                if (entry.Password().MeetsRequirements()) {
                    if (changed) {
                        entry.Draw();
                    }
                    entry.LeaveBelow();
                    return entry.Password().Text();
                }
                entry.SetRejected(true);
            } else if (key->key == Platform::Key::Backspace) {
                entry.Password().RemoveLast();
                entry.SetRejected(false);
            } else if (!IsControlCharacter(key->keyChar)) {
                entry.Password().Append(key->keyChar);
                entry.SetRejected(false);
            } else {
                continue;
            }
            changed = true;
        }
        if (changed) {
            drawnAt = console.SizeChanges();
            entry.Draw();
        }
    }
}

}  // namespace Program
