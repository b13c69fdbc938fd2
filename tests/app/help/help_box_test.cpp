/*
 * Checks the two help boxes and the unencrypted export warning by opening them in a test console
 * and reading back the box that the last draw left on screen. Most tests queue keys and let the
 * box ask for one more: the console throws ScriptExhausted, and ReadBoxWithLines finds the box by
 * its '+' corners and collects each inner row. Tests cover box size and placement at several
 * window sizes, page splitting and wrap-around, cut lines, colours, the warning's buttons and
 * result, colours restored around the box, and a window resized while the box is open.
 */
#include "app/help/help_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;
namespace Key = Platform::Key;

// A box as it stands on the screen, found by its corners.
struct Box {
    // Stays -1 when no top border is found; height stays 0 when no bottom border follows, and
    // ReadBoxWithLines then reads no rows.
    int left = -1;
    int top = -1;
    int width = 0;
    int height = 0;
    // The text between "| " and " |" of each row inside the borders, trailing spaces removed.
    std::vector<std::string> lines;
};

// On an empty or all-space string find_last_not_of gives npos, and npos + 1 wraps to 0, so the
// whole text is erased.
std::string TrimRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The top border is the first row that starts with '+'; the bottom one the next row with '+' in
// the same column (content rows start with '|' there).
Box ReadBox(TestConsole& console) {
    Box box;
    for (int row = 0; row < console.WindowHeight(); ++row) {
        const std::string text = console.Row(row);
        const auto first = text.find_first_not_of(' ');
        if (box.top < 0) {
            if (first != std::string::npos && text[first] == '+') {
                box.top = row;
                box.left = static_cast<int>(first);
                // Width runs from the corner to the end of the row, e.g. 100 for a top border at
                // column 10 at 120 columns, so nothing may stand right of the box on that row.
                box.width = static_cast<int>(text.size() - first);
            }
        } else if (text.size() > static_cast<std::size_t>(box.left) && text[static_cast<std::size_t>(box.left)] == '+') {
            box.height = row - box.top + 1;
            break;
        }
    }
    return box;
}

Box ReadBoxWithLines(TestConsole& console) {
    Box box = ReadBox(console);
    // Inner rows lie between the two borders; each keeps width - 4 characters after "| ", e.g. 96
    // in a 100-wide box, which is the width the expected line lists are named by.
    for (int row = box.top + 1; row < box.top + box.height - 1; ++row) {
        const std::string text = console.Row(row);
        EXPECT_EQ(text.substr(static_cast<std::size_t>(box.left), 2), "| ") << "row " << row;
        EXPECT_EQ(text.substr(static_cast<std::size_t>(box.left + box.width - 2)), " |") << "row " << row;
        box.lines.push_back(TrimRight(text.substr(static_cast<std::size_t>(box.left) + 2,
                                                  static_cast<std::size_t>(box.width) - 4)));
    }
    return box;
}

// The advanced help as wrapped to the 96-character inner width of a 100-wide box.
const std::vector<std::string> kAdvancedLinesAt96 = {
    "Advanced Wallet Options",
    "",
    "Setting Advanced Wallet Options to ON will let the app calculate and show you the BIP-39 Seed",
    "and BIP-32 Root Key, and allow you to add a passphrase to your mnemonic seed.",
    "",
    "A passphrase changes the derived seed and all wallet keys produced from it.",
    "",
    "ON  - Enables passphrase and derived wallet information options.",
    "OFF - Only mnemonic seed will be calculated.",
    "",
};

// The warning wrapped to the 92-character inner width of a 96-wide box; its button row follows
// these lines.
const std::vector<std::string> kWarningLinesAt92 = {
    "WARNING - Unencrypted Exports",
    "",
    "Enabling this setting allows mnemonic seeds and other selected sensitive wallet data to be",
    "exported without encryption as plaintext .txt file or plaintext QR code.",
    "",
    "Anyone, any application, malware, backup service or other process that can access the",
    "exported text file or QR Image may be able to read the private data directly. You should",
    "take precautions such as using an encrypted storage drive to prevent unauthorized physical",
    "access, using an air-gapped system to help prevent online attacks, and securely deleting the",
    "file to prevent its recovery.",
    "",
    "Enable unencrypted exports only when you understand and accept the risk.",
    "",
};

// The 26 characters of the button row, by the selected button.
const std::string kDeclineSelected = std::string("  ACCEPT  ") + "     " + "[ DECLINE ]";
// Both rows are 10 + 5 + 11 characters: the selected button is bracketed, the other padded with
// spaces to the same width.
const std::string kAcceptSelected = std::string("[ ACCEPT ]") + "     " + "  DECLINE  ";

class HelpBox : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    void Open(int width, int height) { console.Resize(width, height); }

    // Opens the box with the keys queued so far and reads what the last draw left on screen.
    Box ShowUntilScriptEnds(const std::function<void()>& open) {
        // The box reads every key queued so far, then asks for one more and the console throws, so
        // the screen holds the draw made after the last queued key.
        EXPECT_THROW(open(), TestConsole::ScriptExhausted);
        return ReadBoxWithLines(console);
    }

    void QueueKeys(const std::vector<int>& keys) {
        for (int key : keys) {
            console.QueueKey(key);
        }
    }

    // Starts at 120x30; Open resizes before a box is opened.
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

// Wrapped so each case can hold the box to open as a value; the warning's result is dropped here.
const std::function<void()> kWordCycle = [] { Program::ShowWordCycleSettingsHelp(); };
const std::function<void()> kAdvanced = [] { Program::ShowAdvancedWalletInformationHelp(); };
const std::function<void()> kWarning = [] { Program::ShowUnencryptedExportWarning(); };

TEST_F(HelpBox, AdvancedHelpFitsOnePageAt120x30) {
    // A 100-wide box in 120 columns starts at column 10; 10 lines, a footer and two borders make
    // 13 rows, and (30 - 13) / 2 puts the top at row 8.
    const Box box = ShowUntilScriptEnds(kAdvanced);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 8);
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 13);
    std::vector<std::string> expected = kAdvancedLinesAt96;
    expected.push_back("[ESC] Back To Settings");
    EXPECT_EQ(box.lines, expected);
    EXPECT_EQ(console.Row(8), std::string(10, ' ') + "+" + std::string(98, '-') + "+");
    // The 23-character title is padded with 73 spaces to the 96-character inner width.
    EXPECT_EQ(console.Row(9), std::string(10, ' ') + "| Advanced Wallet Options" + std::string(73, ' ') + " |");

    struct Colour {
        int column;
        int row;
        ConsoleColor foreground;
    };
    const std::vector<Colour> colours = {
        {10, 8, ConsoleColor::Gray},     {109, 8, ConsoleColor::Gray},    // top border
        {10, 9, ConsoleColor::Gray},     {11, 9, ConsoleColor::Gray},     // "| "
        {12, 9, ConsoleColor::Cyan},     {40, 9, ConsoleColor::Cyan},     // title and its padding
        {108, 9, ConsoleColor::Gray},    {109, 9, ConsoleColor::Gray},    // " |"
        {12, 11, ConsoleColor::White},   {12, 14, ConsoleColor::White},   // paragraphs
        {12, 10, ConsoleColor::White},                                    // empty line
        {12, 16, ConsoleColor::Green},   {14, 16, ConsoleColor::Green},   // "ON  -"
        {12, 17, ConsoleColor::Red},                                      // "OFF -"
        {12, 19, ConsoleColor::Yellow},  {50, 19, ConsoleColor::Yellow},  // footer
        {10, 20, ConsoleColor::Gray},    {109, 20, ConsoleColor::Gray},   // bottom border
    };
    // Every listed cell lies inside the box, whose background is Black; the cells just outside the
    // borders keep Default.
    for (const Colour& c : colours) {
        EXPECT_EQ(console.ForegroundAt(c.column, c.row), c.foreground) << c.column << "," << c.row;
        EXPECT_EQ(console.BackgroundAt(c.column, c.row), ConsoleColor::Black) << c.column << "," << c.row;
    }
    EXPECT_EQ(console.BackgroundAt(9, 9), ConsoleColor::Default) << "outside the box";
    EXPECT_EQ(console.BackgroundAt(110, 9), ConsoleColor::Default) << "outside the box";
}

TEST_F(HelpBox, WordCycleHelpHasTwoPagesOf25At120x30) {
    // The first page has 25 lines and a footer, 28 rows with borders, so its top is (30 - 28) / 2
    // = 1.
    Box first = ShowUntilScriptEnds(kWordCycle);
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.width, 100);
    EXPECT_EQ(first.top, 1);
    ASSERT_EQ(first.lines.size(), 26u);
    EXPECT_EQ(first.lines[0], "How Word Cycle Handles the Final Word");
    EXPECT_EQ(first.lines[12], "12-Word Example - Normal BIP-39");
    EXPECT_EQ(first.lines[25], "[Left/Right] Page 1/2   [ESC] Back To Settings");
    EXPECT_EQ(console.ForegroundAt(12, 2), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(12, 2 + 12), ConsoleColor::Cyan) << "example heading";
    EXPECT_EQ(console.ForegroundAt(12, 2 + 13), ConsoleColor::White);
    // Diagram lines keep their spaces; the arrow stands in column 16 of the line.
    EXPECT_EQ(first.lines[18], "                |");
    EXPECT_EQ(first.lines[23], " [11] [11] [11] [11] ... [11]  = 12 words");

    QueueKeys({Key::RightArrow});
    // After RightArrow the second page has 20 lines and a footer; 23 rows centred in 30 put its
    // top at row 3.
    const Box second = ShowUntilScriptEnds(kWordCycle);
    EXPECT_EQ(second.top, 3);
    ASSERT_EQ(second.lines.size(), 21u);
    EXPECT_EQ(second.lines[0], "12-Word Example - Word Cycle");
    EXPECT_EQ(second.lines[5], "[ 11 chosen words = 121 bits ] + [ 7 entropy bits ]");
    EXPECT_EQ(second.lines[9], "                         + [ 4 checksum bits ]");
    EXPECT_EQ(second.lines[17], "ON  - You are responsible for the remaining entropy bits.");
    EXPECT_EQ(second.lines[18], "OFF - The application generates the remaining entropy bits using CSPRNG.");
    EXPECT_EQ(second.lines[20], "[Left/Right] Page 2/2   [ESC] Back To Settings");
    EXPECT_EQ(console.ForegroundAt(12, 4), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(12, 4 + 17), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(12, 4 + 18), ConsoleColor::Red);
}

TEST_F(HelpBox, WarningFitsOnePageAt120x30WithItsButtonRow) {
    const Box box = ShowUntilScriptEnds(kWarning);
    EXPECT_EQ(box.left, 12);
    EXPECT_EQ(box.top, 7);
    EXPECT_EQ(box.width, 96);
    // 13 warning lines and the button row fill the 14 inner rows; the button row takes the
    // footer's place.
    EXPECT_EQ(box.height, 16) << "no footer row";
    std::vector<std::string> expected = kWarningLinesAt92;
    // (92 - 26) / 2 = 33 spaces centre the buttons, and Decline is selected when the box opens.
    expected.push_back(std::string(33, ' ') + kDeclineSelected);
    EXPECT_EQ(box.lines, expected);
    EXPECT_EQ(console.ForegroundAt(14, 8), ConsoleColor::Red) << "the warning's title";
}

TEST_F(HelpBox, EveryBoxIs74WideAt80x25) {
    // At 80 columns every box is 74 wide, so left is (80 - 74) / 2 = 3, and the 70-character inner
    // width centres the warning's buttons after (70 - 26) / 2 = 22 spaces.
    Open(80, 25);
    struct Case {
        std::function<void()> open;
        std::size_t rows;  // inside the borders
        std::string lastRow;
    };
    const std::vector<Case> cases = {
        {kWordCycle, 21, "[Left/Right] Page 1/3   [ESC] Back To Settings"},
        {kAdvanced, 13, "[ESC] Back To Settings"},
        {kWarning, 17, std::string(22, ' ') + kDeclineSelected},
    };
    for (const Case& c : cases) {
        const Box box = ShowUntilScriptEnds(c.open);
        EXPECT_EQ(box.left, 3);
        EXPECT_EQ(box.width, 74);
        ASSERT_EQ(box.lines.size(), c.rows);
        EXPECT_EQ(box.lines.back(), c.lastRow);
    }
    // 50 lines: 20, 20 and 10.
    QueueKeys({Key::PageDown, Key::PageDown});
    const Box last = ShowUntilScriptEnds(kWordCycle);
    EXPECT_EQ(last.lines.size(), 11u);
    EXPECT_EQ(last.lines.back(), "[Left/Right] Page 3/3   [ESC] Back To Settings");
}

TEST_F(HelpBox, NarrowWindowsKeepTheLeastWidth) {
    const std::vector<std::pair<int, int>> widthAndLeft = {{50, 3}, {46, 1}, {45, 0}};
    // The box keeps 44 columns and only its left edge moves: (50 - 44) / 2 = 3, (46 - 44) / 2 = 1,
    // and at 45 the half column rounds down to 0.
    for (const auto& [width, left] : widthAndLeft) {
        Open(width, 30);
        const Box box = ShowUntilScriptEnds(kAdvanced);
        EXPECT_EQ(box.left, left) << width;
        EXPECT_EQ(box.width, 44) << width;
        EXPECT_EQ(box.lines[2], "Setting Advanced Wallet Options to ON") << width;
    }
}

TEST_F(HelpBox, LinesLongerThanTheInnerWidthAreCut) {
    Open(50, 30);
    // At 50 columns the inner width is 40, so the 46-character footer loses its last 6 characters.
    const Box first = ShowUntilScriptEnds(kWordCycle);
    EXPECT_EQ(first.lines.back(), "[Left/Right] Page 1/3   [ESC] Back To Se");
    QueueKeys({Key::RightArrow});
    const Box second = ShowUntilScriptEnds(kWordCycle);
    // The line list holds the diagram whole; the box shows its first 40 characters.
    EXPECT_EQ(second.lines[21], "[ 11 chosen words = 121 bits ] + [ 7 ent");
    // The row ends right after the box, 3 columns of margin and 44 of box, so the cut line still
    // closes with " |".
    EXPECT_EQ(console.Row(second.top + 1 + 21).size(), 3u + 44u);
}

TEST_F(HelpBox, HelpPagesWrapAround) {
    Open(80, 25);  // three pages
    struct Case {
        std::vector<int> keys;
        int page;
    };
    // Each call opens on page 1: keys back from page 1 wrap to page 3, three steps forward wrap
    // back to 1, and Enter, Spacebar, Tab and A leave the page as it is.
    const std::vector<Case> cases = {
        {{}, 1},
        {{Key::PageUp}, 3},
        {{Key::LeftArrow}, 3},
        {{Key::UpArrow}, 3},
        {{Key::PageDown}, 2},
        {{Key::RightArrow, Key::DownArrow}, 3},
        {{Key::DownArrow, Key::DownArrow, Key::DownArrow}, 1},
        {{Key::RightArrow, Key::LeftArrow}, 1},
        {{Key::RightArrow, Key::Enter, Key::Spacebar, Key::Tab, Key::A}, 2},
    };
    for (const Case& c : cases) {
        QueueKeys(c.keys);
        const Box box = ShowUntilScriptEnds(kWordCycle);
        EXPECT_EQ(box.lines.back(),
                  "[Left/Right] Page " + std::to_string(c.page) + "/3   [ESC] Back To Settings")
            << testing::PrintToString(c.keys);
    }
}

TEST_F(HelpBox, OnePageBoxRedrawsOnAnyKeyButEscape) {
    // Every key but Escape only redraws the single page; Escape returns without a throw once all
    // six keys are read.
    QueueKeys({Key::A, Key::Enter, Key::RightArrow, Key::PageDown, Key::UpArrow, Key::Escape});
    Program::ShowAdvancedWalletInformationHelp();
    EXPECT_EQ(console.PendingInput(), 0u);
    const Box box = ReadBoxWithLines(console);
    EXPECT_EQ(box.lines.front(), "Advanced Wallet Options");
    EXPECT_EQ(box.lines.back(), "[ESC] Back To Settings");
}

TEST_F(HelpBox, EscapeLeavesAHelpBoxOnAnyPage) {
    // Escape closes the box from page 1 and from page 2, reading every queued key.
    for (int pages : {0, 1}) {
        for (int i = 0; i < pages; ++i) {
            console.QueueKey(Key::PageDown);
        }
        console.QueueKey(Key::Escape);
        Program::ShowWordCycleSettingsHelp();
        EXPECT_EQ(console.PendingInput(), 0u);
    }
}

TEST_F(HelpBox, WarningOnTwoPagesAt50x20) {
    // At 50x20 the inner width is 40 and the warning wraps to 24 lines, which need two pages; 18
    // rows centred in 20 put the first page's top at row 1.
    Open(50, 20);
    const Box first = ShowUntilScriptEnds(kWarning);
    EXPECT_EQ(first.left, 3);
    EXPECT_EQ(first.top, 1);
    EXPECT_EQ(first.height, 18) << "16 lines, no footer";
    EXPECT_EQ(first.lines.front(), "WARNING - Unencrypted Exports");
    ASSERT_EQ(first.lines.size(), 16u);
    EXPECT_EQ(first.lines.back(), "using an air-gapped system to help");
    for (const std::string& line : first.lines) {
        EXPECT_EQ(line.find("ACCEPT"), std::string::npos);
        EXPECT_EQ(line.find("[ESC]"), std::string::npos);
    }

    QueueKeys({Key::RightArrow});
    // The last page holds 7 text lines and the button row: 10 rows centred in 20 start at row 5,
    // and (40 - 26) / 2 = 7 spaces centre the buttons.
    const Box last = ShowUntilScriptEnds(kWarning);
    EXPECT_EQ(last.top, 5);
    EXPECT_EQ(last.height, 10);
    const std::vector<std::string> expected = {
        "prevent online attacks, and securely",
        "deleting the file to prevent its",
        "recovery.",
        "",
        "Enable unencrypted exports only when you",
        "understand and accept the risk.",
        "",
        std::string(7, ' ') + kDeclineSelected,
    };
    // 24 lines in all: 16 on the first page, 8 on the last.
    EXPECT_EQ(last.lines, expected);
}

TEST_F(HelpBox, WarningButtonColours) {
    Open(50, 20);
    // Button row on row 13: "| " at 3, pad 7 from 5, A from 12, five spaces from 22, D from 27,
    // 7 spaces from 38, " |" at 45.
    constexpr int kRow = 13;
    // RightArrow reaches the last page, where the buttons show with Decline selected: Red, with
    // Accept in DarkGray.
    QueueKeys({Key::RightArrow});
    ShowUntilScriptEnds(kWarning);
    EXPECT_EQ(console.Row(kRow).substr(3), "| " + std::string(7, ' ') + kDeclineSelected + std::string(7, ' ') + " |");
    EXPECT_EQ(console.ForegroundAt(12, kRow), ConsoleColor::DarkGray);
    EXPECT_EQ(console.ForegroundAt(21, kRow), ConsoleColor::DarkGray);
    EXPECT_EQ(console.ForegroundAt(22, kRow), ConsoleColor::White);
    EXPECT_EQ(console.ForegroundAt(26, kRow), ConsoleColor::White);
    EXPECT_EQ(console.ForegroundAt(27, kRow), ConsoleColor::Red);
    EXPECT_EQ(console.ForegroundAt(37, kRow), ConsoleColor::Red);
    EXPECT_EQ(console.ForegroundAt(3, kRow), ConsoleColor::Gray);
    EXPECT_EQ(console.ForegroundAt(46, kRow), ConsoleColor::Gray);

    // On the last page LeftArrow moves the selection to Accept instead of paging back, so Right
    // then Left ends on Accept in Green.
    QueueKeys({Key::RightArrow, Key::LeftArrow});
    ShowUntilScriptEnds(kWarning);
    EXPECT_EQ(console.Row(kRow).substr(3), "| " + std::string(7, ' ') + kAcceptSelected + std::string(7, ' ') + " |");
    EXPECT_EQ(console.ForegroundAt(12, kRow), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(21, kRow), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(22, kRow), ConsoleColor::White);
    EXPECT_EQ(console.ForegroundAt(27, kRow), ConsoleColor::DarkGray);
    EXPECT_EQ(console.ForegroundAt(37, kRow), ConsoleColor::DarkGray);
}

TEST_F(HelpBox, WarningResult) {
    Open(50, 20);  // two pages
    struct Case {
        std::vector<int> keys;
        bool accepted;
    };
    // Enter returns the selected button only on the last page, where Decline is selected at first;
    // Escape gives false from either page. RightArrow, DownArrow and PageDown reach the last page,
    // and LeftArrow there selects Accept.
    const std::vector<Case> cases = {
        {{Key::RightArrow, Key::LeftArrow, Key::Enter}, true},
        {{Key::RightArrow, Key::Enter}, false},
        {{Key::RightArrow, Key::LeftArrow, Key::RightArrow, Key::Enter}, false},
        {{Key::Escape}, false},
        {{Key::RightArrow, Key::Escape}, false},
        {{Key::RightArrow, Key::LeftArrow, Key::Escape}, false},
        // Enter before the last page only draws the page again.
        {{Key::Enter, Key::DownArrow, Key::LeftArrow, Key::Enter}, true},
        // No wrap-around: back from the first page stays there, and nothing but Escape leads away
        // from the last page, where the selection stays as set.
        {{Key::PageUp, Key::LeftArrow, Key::UpArrow, Key::PageDown, Key::LeftArrow, Key::Enter}, true},
        {{Key::PageDown, Key::LeftArrow, Key::UpArrow, Key::PageUp, Key::DownArrow, Key::A, Key::Enter}, true},
        {{Key::PageDown, Key::PageDown, Key::Enter}, false},
    };
    for (const Case& c : cases) {
        QueueKeys(c.keys);
        EXPECT_EQ(Program::ShowUnencryptedExportWarning(), c.accepted) << testing::PrintToString(c.keys);
        // Each run must read all its keys, so no case leaves a key to the next.
        EXPECT_EQ(console.PendingInput(), 0u) << testing::PrintToString(c.keys);
    }
}

TEST_F(HelpBox, OnePageWarningShowsItsButtonsAtOnce) {
    // At 120x30 the warning fits one page, so the first key already moves the selection.
    QueueKeys({Key::LeftArrow, Key::Enter});
    EXPECT_TRUE(Program::ShowUnencryptedExportWarning());
    QueueKeys({Key::LeftArrow, Key::RightArrow, Key::Enter});
    EXPECT_FALSE(Program::ShowUnencryptedExportWarning());
}

TEST_F(HelpBox, ColoursFoundBeforeTheBoxAreRestored) {
    // Each box is opened twice with Yellow on DarkBlue set: once left waiting for a key after its
    // draw, and once closed by Escape after RightArrow.
    for (const auto& open : {kWordCycle, kAdvanced, kWarning}) {
        console.SetForegroundColor(ConsoleColor::Yellow);
        console.SetBackgroundColor(ConsoleColor::DarkBlue);
        // After a draw, while the box waits for its key.
        EXPECT_THROW(open(), TestConsole::ScriptExhausted);
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Yellow);
        EXPECT_EQ(console.GetBackgroundColor(), ConsoleColor::DarkBlue);
        EXPECT_EQ(console.BackgroundAt(0, 0), ConsoleColor::DarkBlue) << "cleared in the colours found";
        // And after it closes.
        console.QueueKey(Key::RightArrow);
        console.QueueKey(Key::Escape);
        open();
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Yellow);
        EXPECT_EQ(console.GetBackgroundColor(), ConsoleColor::DarkBlue);
        console.ResetColor();
    }
}

// Resizes the window when the box reads its first key, as a terminal resize would.
class ResizingConsole : public TestConsole {
public:
    using TestConsole::TestConsole;
    // Size applied once, after the next key is read; cleared so later reads leave the window as it
    // is.
    std::optional<std::pair<int, int>> resizeTo;

protected:
    // The key is fetched before the resize, so the box handles that key and then draws at the new
    // size.
    std::optional<Platform::KeyInfo> NextKey() override {
        auto key = TestConsole::NextKey();
        if (resizeTo) {
            Resize(resizeTo->first, resizeTo->second);
            resizeTo.reset();
        }
        return key;
    }
};

TEST(HelpBoxResize, SizesStayAsOpenedAndOnlyTheCentringFollowsTheWindow) {
    Program::Initialize();
    ResizingConsole console(80, 25);
    Platform::ScopedConsole scoped(console);
    // Opened at 80x25 the box is sized for that window, 74 wide with 20 lines and a footer; key A
    // makes it redraw at 120x30.
    console.resizeTo = std::pair{120, 30};
    console.QueueKey(Key::A);
    EXPECT_THROW(Program::ShowWordCycleSettingsHelp(), TestConsole::ScriptExhausted);
    const Box box = ReadBoxWithLines(console);
    EXPECT_EQ(box.width, 74);
    // Only the placement follows the new window: (120 - 74) / 2 = 23 and (30 - 23) / 2 = 3.
    EXPECT_EQ(box.left, 23);
    EXPECT_EQ(box.top, 3) << "20 lines and a footer centred in 30 rows";
    EXPECT_EQ(box.lines.back(), "[Left/Right] Page 1/3   [ESC] Back To Settings");
}

TEST(HelpBoxResize, ABoxOpenedWideAndThenNarrowedIsCutNotWrapped) {
    // Opened 100 wide at 120 columns, redrawn at 80: every row of the box stays on its own row,
    // cut before the window's last column.
    Program::Initialize();
    ResizingConsole console(120, 30);
    Platform::ScopedConsole scoped(console);
    // The box is sized 100 wide at 120 columns; after key A it redraws in 80 columns.
    console.resizeTo = std::pair{80, 24};
    console.QueueKey(Key::A);
    EXPECT_THROW(Program::ShowAdvancedWalletInformationHelp(), TestConsole::ScriptExhausted);
    // 13 rows centred in 24: rows 5 to 17.
    EXPECT_EQ(console.Row(4), "");
    // The box now starts at column 0 and each row is cut to 79 characters, so the right border and
    // the last column stay empty.
    EXPECT_EQ(console.Row(5), "+" + std::string(78, '-'));
    EXPECT_EQ(console.Row(6), "| Advanced Wallet Options");
    EXPECT_EQ(console.Row(8), "| Setting Advanced Wallet Options to ON will let the app calculate and show you");
    EXPECT_EQ(console.Row(17), "+" + std::string(78, '-'));
    EXPECT_EQ(console.Row(18), "");
    for (int row = 5; row <= 17; ++row) {
        EXPECT_EQ(console.ForegroundAt(79, row), ConsoleColor::Default) << "the last column stays free, row " << row;
    }
}

}  // namespace
