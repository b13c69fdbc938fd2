#include "exchange/export/export_content_selection.h"

#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

namespace {

struct CheckListItem {
    std::string label;
    bool ExportContent::*flag;
    bool marked = false;
};

struct CheckList {
    std::vector<CheckListItem> items;
    int highlighted = 0;
    int top = 0;

    int Count() const { return static_cast<int>(items.size()); }
    int HintRow() const { return top + Count() + 1; }
    int RejectionRow() const { return top + Count() + 2; }
};

void Draw(const CheckList& list) {
    Platform::Console& console = Platform::CurrentConsole();
    for (int i = 0; i < list.Count(); ++i) {
        const CheckListItem& item = list.items[static_cast<std::size_t>(i)];
        ClearBufferRow(list.top + i);
        console.Write(i == list.highlighted ? "> " : "  ");
        console.Write(item.marked ? "[*] " : "[ ] ");
        console.Write(item.label);
    }
    ClearBufferRow(list.HintRow());
    WriteColored("[Up/Down] Move | [Space] Select | [Enter] Continue | [ESC] Cancel",
                 Platform::ConsoleColor::Yellow);
}

// The list, its hint and the rejection line need rows top to top + count + 2. Near the end of
// the buffer the line breaks scroll it up far enough for them.
int PlaceList(int count) {
    Platform::Console& console = Platform::CurrentConsole();
    const int top = console.GetCursorPosition().row;
    const int lastRow = console.BufferHeight() - 1;
    if (top + count + 2 <= lastRow) {
        return top;
    }
    console.Write(std::string(static_cast<std::size_t>(count + 2), '\n'));
    return console.GetCursorPosition().row - (count + 2);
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
    list.top = PlaceList(list.Count());

    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        Draw(list);
        const int key = console.ReadKey().key;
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
                content = chosen;
                return true;
            }
            console.SetCursorPosition(0, list.RejectionRow());
            WriteColored("Select At Least One Item To Export.", Platform::ConsoleColor::Red);
        }
    }
}

}  // namespace Program
