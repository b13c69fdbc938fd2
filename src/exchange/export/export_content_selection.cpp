#include "exchange/export/export_content_selection.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/fitted_layout.h"

namespace Program {

namespace {

constexpr std::string_view kHint = "[Up/Down] Move | [Space] Select | [Enter] Continue | [ESC] Cancel";
constexpr std::string_view kRejection = "Select At Least One Item To Export.";

struct CheckListItem {
    std::string label;
    bool ExportContent::*flag;
    bool marked = false;
};

// The list's model: the picture is drawn from it alone, at the width of the moment.
struct CheckList {
    std::vector<CheckListItem> items;
    int highlighted = 0;
    int top = 0;
    // Enter was pressed with nothing marked: the red line stands below the hint.
    bool rejected = false;
    // Rows from top the last picture took, so a picture of fewer rows blanks the rest.
    int drawnRows = 0;

    int Count() const { return static_cast<int>(items.size()); }
};

// Rows from `top` that `rows` rows need must exist: near the end of the buffer line breaks
// scroll it up far enough, and the list moves up with its text.
void MakeRoom(CheckList& list, int rows) {
    Platform::Console& console = Platform::CurrentConsole();
    if (list.top + rows - 1 <= console.BufferHeight() - 1) {
        return;
    }
    console.SetCursorPosition(0, list.top);
    console.Write(std::string(static_cast<std::size_t>(rows - 1), '\n'));
    list.top = console.GetCursorPosition().row - (rows - 1);
}

// The items, the empty row, the hint broken at its separators and, once rejected, the red line
// below it. Every row of the last picture is written again or blanked. The cursor stands after
// the hint, or after the red line just written by Enter.
void Draw(CheckList& list, bool cursorAfterRejection) {
    Platform::Console& console = Platform::CurrentConsole();
    const int width = console.BufferWidth();
    const std::vector<std::string> hint = BreakLine(kHint, " | ", width);
    const std::vector<std::string> rejection =
        list.rejected ? BreakLine(kRejection, " ", width) : std::vector<std::string>{};
    const int hintRow = list.top + list.Count() + 1;
    const int rows = list.Count() + 1 + static_cast<int>(hint.size() + rejection.size());
    MakeRoom(list, std::max(rows, list.drawnRows));

    for (int i = 0; i < list.Count(); ++i) {
        const CheckListItem& item = list.items[static_cast<std::size_t>(i)];
        ClearBufferRow(list.top + i);
        std::string line = i == list.highlighted ? "> " : "  ";
        line += item.marked ? "[*] " : "[ ] ";
        line += item.label;
        WriteCut(line);
    }
    int row = hintRow;
    for (const std::string& text : hint) {
        ClearBufferRow(row++);
        WriteColored(text, Platform::ConsoleColor::Yellow);
    }
    const Platform::CursorPosition afterHint = console.GetCursorPosition();
    for (const std::string& text : rejection) {
        ClearBufferRow(row++);
        WriteColored(text, Platform::ConsoleColor::Red);
    }
    for (; row < list.top + list.drawnRows; ++row) {
        ClearBufferRow(row);
    }
    list.drawnRows = rows;
    if (!cursorAfterRejection) {
        console.SetCursorPosition(afterHint.column, afterHint.row);
    }
}

// Once the list is left, the next prompt starts on the row below the hint: a red line there would
// stay under it.
void ClearRejection(const CheckList& list) {
    Platform::Console& console = Platform::CurrentConsole();
    if (!list.rejected) {
        return;
    }
    const Platform::CursorPosition afterHint = console.GetCursorPosition();
    const int firstRejectionRow = afterHint.row + 1;
    for (int row = firstRejectionRow; row < list.top + list.drawnRows; ++row) {
        ClearBufferRow(row);
    }
    console.SetCursorPosition(afterHint.column, afterHint.row);
}

}  // namespace

bool PromptExportContentSelection(ExportContent& content) {
    CheckList list;
    list.items.push_back({"Mnemonic Seed", &ExportContent::includeMnemonic});
    if (!bip39Passphrase.empty()) {
        list.items.push_back({"Passphrase", &ExportContent::includePassphrase});
    }
    list.items.push_back({"BIP39 Seed", &ExportContent::includeBip39Seed});
    list.items.push_back({"BIP32 Root Key", &ExportContent::includeRootKey});
    Platform::Console& console = Platform::CurrentConsole();
    list.top = console.GetCursorPosition().row;
    // As many rows as the list takes at its widest, with the red line, as it always has.
    MakeRoom(list, list.Count() + 3);

    bool justRejected = false;
    for (;;) {
        const std::uint64_t drawnAt = console.SizeChanges();
        Draw(list, justRejected);
        const std::optional<Platform::KeyInfo> read = console.ReadKeyUnlessResized(drawnAt);
        if (!read) {
            continue;  // the window changed size: the same list is drawn at the new one
        }
        justRejected = false;
        const int key = read->key;
        if (key == Platform::Key::UpArrow) {
            list.highlighted = (list.highlighted - 1 + list.Count()) % list.Count();
        } else if (key == Platform::Key::DownArrow) {
            list.highlighted = (list.highlighted + 1) % list.Count();
        } else if (key == Platform::Key::Spacebar) {
            bool& marked = list.items[static_cast<std::size_t>(list.highlighted)].marked;
            marked = !marked;
        } else if (key == Platform::Key::Escape) {
            content = ExportContent{};
            return false;
        } else if (key == Platform::Key::Enter) {
            ExportContent chosen;
            bool any = false;
            for (const CheckListItem& item : list.items) {
                chosen.*item.flag = item.marked;
                any = any || item.marked;
            }
            if (any) {
                ClearRejection(list);
                content = chosen;
                return true;
            }
            list.rejected = true;
            justRejected = true;
        }
    }
}

}  // namespace Program
