/*
 * Shows a paged text box centred in the window. Entries become lines and are split into pages
 * sized by the window when the box opens, and each key redraws the page. A help box has a footer
 * and wraps around its pages. A warning box has no footer, stops at its ends, draws its last line
 * as ACCEPT/DECLINE buttons, and returns whether ACCEPT was chosen with Enter.
 */
#include "app/help/help_box.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "app/drawing/drawing_routines.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"

namespace Program {

namespace {

using Platform::ConsoleColor;
namespace Key = Platform::Key;

// Fixed when the box opens, so a resized window only moves the box.
struct Layout {
    int boxWidth = 0;
    int innerWidth = 0;
    int pageSize = 0;
    int pageCount = 0;
};

// Wrapped entries are split at the inner width; other entries stay one line each and are cut to
// the width when drawn.
std::vector<std::string> BuildLines(const std::vector<HelpBoxEntry>& entries, int innerWidth) {
    std::vector<std::string> lines;
    for (const HelpBoxEntry& entry : entries) {
        if (entry.wrapped) {
            for (const std::string& line : WrapConsoleText(std::string(entry.text), innerWidth)) {
                lines.push_back(line);
            }
        } else {
            lines.emplace_back(entry.text);
        }
    }
    return lines;
}

// Colours are chosen in this order: the title line, then heading lines (an empty headingPrefix
// matches nothing), then, in help boxes only, the "ON  -" and "OFF -" lines. Everything else is
// white.
ConsoleColor LineColor(const HelpBoxStyle& style, std::string_view line) {
    if (line == style.title) {
        return style.warning ? ConsoleColor::Red : ConsoleColor::Cyan;
    }
    if (!style.headingPrefix.empty() && line.starts_with(style.headingPrefix)) {
        return ConsoleColor::Cyan;
    }
    if (!style.warning) {
        if (line.starts_with("ON  -")) {
            return ConsoleColor::Green;
        }
        if (line.starts_with("OFF -")) {
            return ConsoleColor::Red;
        }
    }
    return ConsoleColor::White;
}

// Cut to the width, or padded with spaces to it.
std::string Fit(std::string_view text, int width) {
    // For example, "abc" at width 5 gives "abc  ", and "abcdef" at width 4 gives "abcd".
    std::string fitted(text.substr(0, static_cast<std::size_t>(width)));
    fitted.resize(static_cast<std::size_t>(width), ' ');
    return fitted;
}

// Writes in the foreground colour on the box's black background; the pager restores the colours
// once the whole page is drawn. A box wider than a window narrowed since it opened is cut.
void Put(std::string_view text, ConsoleColor color) {
    Platform::CurrentConsole().SetForegroundColor(color);
    WriteCut(text);
}

void PutBoxRow(int left, int row, std::string_view text, ConsoleColor color, int innerWidth) {
    Platform::CurrentConsole().SetCursorPosition(left, row);
    Put("| ", ConsoleColor::Gray);
    Put(Fit(text, innerWidth), color);
    Put(" |", ConsoleColor::Gray);
}

void PutButtonRow(int left, int row, bool acceptSelected, int innerWidth) {
    // 26 is "[ ACCEPT ]" (10), five spaces and "[ DECLINE ]" (11); both selection states have this
    // width.
    constexpr int kRowWidth = 26;
    const int pad = std::max((innerWidth - kRowWidth) / 2, 0);
    Platform::CurrentConsole().SetCursorPosition(left, row);
    Put("| ", ConsoleColor::Gray);
    Put(std::string(static_cast<std::size_t>(pad), ' '), ConsoleColor::White);
    Put(acceptSelected ? "[ ACCEPT ]" : "  ACCEPT  ",
        acceptSelected ? ConsoleColor::Green : ConsoleColor::DarkGray);
    Put("     ", ConsoleColor::White);
    Put(acceptSelected ? "  DECLINE  " : "[ DECLINE ]",
        acceptSelected ? ConsoleColor::DarkGray : ConsoleColor::Red);
    // For example, inner width 41 gives a pad of 7 and a rest of 8. Below 26 columns nothing is
    // added.
    const int rest = innerWidth - pad - kRowWidth;
    if (rest > 0) {
        Put(std::string(static_cast<std::size_t>(rest), ' '), ConsoleColor::White);
    }
    Put(" |", ConsoleColor::Gray);
}

std::string FooterText(int page, int pageCount) {
    if (pageCount > 1) {
        return "[Left/Right] Page " + std::to_string(page + 1) + "/" + std::to_string(pageCount) +
               "   [ESC] Back To Settings";
    }
    return "[ESC] Back To Settings";
}

// Puts the colours found before a draw back when it ends, also when an error passes.
class ColorRestore {
public:
    ColorRestore()
        : foreground_(Platform::CurrentConsole().GetForegroundColor()),
          background_(Platform::CurrentConsole().GetBackgroundColor()) {}
    ~ColorRestore() {
        Platform::Console& console = Platform::CurrentConsole();
        console.SetForegroundColor(foreground_);
        console.SetBackgroundColor(background_);
    }
    ColorRestore(const ColorRestore&) = delete;
    ColorRestore& operator=(const ColorRestore&) = delete;

private:
    ConsoleColor foreground_;
    ConsoleColor background_;
};

void DrawPage(const HelpBoxStyle& style, const Layout& layout, const std::vector<std::string>& lines,
              int page, bool acceptSelected) {
    Platform::Console& console = Platform::CurrentConsole();
    // first is capped at the line count, so a page past the end gives zero rows rather than a read
    // out of range.
    const auto first = static_cast<std::size_t>(page) * static_cast<std::size_t>(layout.pageSize);
    const int count = static_cast<int>(
        std::min(static_cast<std::size_t>(layout.pageSize), lines.size() - std::min(first, lines.size())));
    const int boxHeight = count + (style.warning ? 2 : 3);
    // Centred in the window as it is now, so a resize between keys moves the box, never left of
    // column 0 or above row 0.
    const int left = std::max((console.WindowWidth() - layout.boxWidth) / 2, 0);
    const int top = std::max((console.WindowHeight() - boxHeight) / 2, 0);
    std::string border(static_cast<std::size_t>(layout.boxWidth), '-');
    border.front() = '+';
    border.back() = '+';

    // The lock is taken before ColorRestore, so the colours are restored while the lock is still
    // held.
    std::lock_guard lock(consoleLock);
    const ColorRestore restore;
    console.Clear();
    console.SetBackgroundColor(ConsoleColor::Black);
    console.SetCursorPosition(left, top);
    Put(border, ConsoleColor::Gray);
    for (int i = 0; i < count; ++i) {
        const std::size_t index = first + static_cast<std::size_t>(i);
        // In a warning box, the very last line is drawn as the button row, whichever page it falls
        // on.
        if (style.warning && index + 1 == lines.size()) {
            PutButtonRow(left, top + 1 + i, acceptSelected, layout.innerWidth);
        } else {
            PutBoxRow(left, top + 1 + i, lines[index], LineColor(style, lines[index]), layout.innerWidth);
        }
    }
    if (!style.warning) {
        PutBoxRow(left, top + count + 1, FooterText(page, layout.pageCount), ConsoleColor::Yellow,
                  layout.innerWidth);
    }
    console.SetCursorPosition(left, top + boxHeight - 1);
    Put(border, ConsoleColor::Gray);
}

bool IsNextPageKey(int key) {
    return key == Key::PageDown || key == Key::RightArrow || key == Key::DownArrow;
}

bool IsPreviousPageKey(int key) {
    return key == Key::PageUp || key == Key::LeftArrow || key == Key::UpArrow;
}

}  // namespace

bool ShowHelpBox(const HelpBoxStyle& style, const std::vector<HelpBoxEntry>& entries) {
    Platform::Console& console = Platform::CurrentConsole();
    Layout layout;
    // Window width less 6, at least 44, then capped by maxWidth. For example, 120 columns with
    // maxWidth 80 give 80, leaving an inner width of 76.
    layout.boxWidth = std::min(std::max(console.WindowWidth() - 6, 44), style.maxWidth);
    layout.innerWidth = layout.boxWidth - 4;
    const std::vector<std::string> lines = BuildLines(entries, layout.innerWidth);
    // A help box gives one row to its footer.
    layout.pageSize = std::max(console.WindowHeight() - (style.warning ? 4 : 5), 1);
    const int lineCount = static_cast<int>(lines.size());
    // Ceiling division: 60 lines at 25 per page give 3 pages, and no lines still give one page.
    layout.pageCount = std::max((lineCount + layout.pageSize - 1) / layout.pageSize, 1);

    const int lastPage = layout.pageCount - 1;
    int page = 0;
    bool acceptSelected = false;
    for (;;) {
        DrawPage(style, layout, lines, page, acceptSelected);
        const int key = console.ReadKey().key;
        if (key == Key::Escape) {
            return false;
        }
        if (style.warning && page == lastPage) {
            // The buttons stand on the last page, and only Escape leads away from it.
            if (key == Key::LeftArrow) {
                acceptSelected = true;
            } else if (key == Key::RightArrow) {
                acceptSelected = false;
            } else if (key == Key::Enter) {
                return acceptSelected;
            }
        } else if (IsNextPageKey(key)) {
            // A warning box only moves forward, since the last page never reaches this branch. A
            // help box goes from its last page to the first.
            page = style.warning ? page + 1 : (page + 1) % layout.pageCount;
        } else if (IsPreviousPageKey(key)) {
            // Adding lastPage modulo the count is one step back with wrap: page 0 of 3 gives 2.
            page = style.warning ? std::max(page - 1, 0) : (page + lastPage) % layout.pageCount;
        }
    }
}

}  // namespace Program
