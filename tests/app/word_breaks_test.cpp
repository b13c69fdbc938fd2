// Every text the program writes, on every screen, at every width from the smallest the screen
// supports to 200 columns: a row never ends inside a word that a row could hold whole, and text
// that fits on one row is never carried onto the next.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/coin_toss/manual_coin_toss_generator.h"
#include "app/coin_toss/random_coin_toss_generator.h"
#include "app/help/credits_screen.h"
#include "app/help/help_texts.h"
#include "app/menus/main_menu.h"
#include "app/menus/settings_screen.h"
#include "app/mnemonic/mnemonic_seed_options.h"
#include "app/mnemonic/mnemonic_verification.h"
#include "app/mnemonic/passphrase_dialogue.h"
#include "app/mnemonic/seed_display.h"
#include "app/word_cycle/word_cycle_generator.h"
#include "core/program_state.h"
#include "exchange/export/export_file_dialogue.h"
#include "exchange/import/import_menu.h"
#include "exchange/qr/qr_code_export.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;

constexpr int kWidest = 200;
// Every screen but the generators is checked from the narrowest window its fixed rows fit in:
// 40 columns, the smallest a user was seen to narrow it to, where every message breaks at spaces.
constexpr int kScreens = 40;
// The settings rows ("> Word Cycle Manual Entropy Calculation  [OFF]       Help") are fixed rows
// that do not break.
constexpr int kSettingRows = 58;
// The smallest windows the generators start in; below them they show "Window Too Small".
constexpr int kManualCoinToss = 35;
constexpr int kRandomCoinToss = 61;
constexpr int kWordCycle = 63;
// The generators' title blocks are fixed rows: "Window Too Small" is checked where they fit.
constexpr int kTitles = 34;
// Tall enough for every generator at its narrowest.
constexpr int kHeight = 50;

const std::string kWords12 = "legal winner thank year wave sausage worth useful legal winner thank yellow";
// The names and paths the roads type.
const std::vector<std::string> kTypedAnswers = {"wallet",      "missing/x", "taken",     "missing.txt",
                                                "other.txt",   "huge.enc",  "damaged.png", "shown.txt", "a note"};

// A row ends inside a word when its last column holds a character of a run that goes on at the
// start of the next row, or that ends there with room to spare on a row of its own. What the user
// typed is echoed as typed lines are, cell after cell, so a run inside a typed answer may break.
std::string BrokenWords(TestConsole& console, const std::vector<std::string>& typed) {
    const int width = console.BufferWidth();
    const int last = std::max(console.GetCursorPosition().row, console.WindowTop() + console.WindowHeight() - 1);
    const auto blank = [&](int column, int row) { return console.CharacterAt(column, row) == U' '; };
    std::string found;
    for (int row = 0; row < last; ++row) {
        if (blank(width - 1, row)) {
            continue;
        }
        int start = width - 1;
        while (start > 0 && !blank(start - 1, row)) {
            --start;
        }
        int end = 0;
        while (end < width && !blank(end, row + 1)) {
            ++end;
        }
        const std::string run = console.Row(row).substr(static_cast<std::size_t>(start)) +
                                console.Row(row + 1).substr(0, static_cast<std::size_t>(end));
        const bool typedRun = std::any_of(typed.begin(), typed.end(),
                                          [&](const std::string& answer) { return answer.find(run) != std::string::npos; });
        if (width - start + end < width && !typedRun) {
            found += "rows " + std::to_string(row) + "/" + std::to_string(row + 1) + ": [" + console.Row(row) +
                     "] [" + console.Row(row + 1) + "]\n";
        }
    }
    return found;
}

// One way through the program: what it sets up and types, and the screen it runs. The screen runs
// until it returns or waits for input the script does not hold.
struct Road {
    std::string name;
    int narrowest;
    int widest;
    std::function<void(TestConsole&)> run;
};

void Type(TestConsole& console, std::string_view keys) { console.QueueText(keys); }

void Enter(TestConsole& console) { console.QueueKey(Key::Enter, U'\r'); }

void SetMnemonic() {
    std::istringstream words(kWords12);
    Program::mnemonicWords.clear();
    for (std::string word; words >> word;) {
        Program::mnemonicWords.emplace_back(word);
    }
    Program::wordCount = 12;
}

void Advanced() {
    Program::advancedWalletOptionsEnabled = true;
    Program::allowUnencryptedExports = true;
}

// Window sizes the user gives the window once the screen waits for a key after the road's own.
std::vector<std::pair<int, int>> resizesWhileWaiting;

template <typename Screen>
void RunUntilInputEnds(Screen screen) {
    auto& console = dynamic_cast<TestConsole&>(Platform::CurrentConsole());
    for (const auto& [width, height] : resizesWhileWaiting) {
        console.QueuePause();
        console.QueueResize(width, height);
    }
    try {
        screen();
    } catch (const TestConsole::ScriptExhausted&) {
        // The screen waits for a key: what it shows now is what is checked.
    }
}

// A plaintext export through the whole dialogue to the name, then the keys typed after the note.
void PlaintextExport(TestConsole& console, const std::string& name, std::string_view afterNote = {}) {
    Advanced();
    SetMnemonic();
    Enter(console);  // nothing chosen yet
    Type(console, " ");
    Enter(console);
    Type(console, "2");
    console.QueueLine("OK");
    console.QueueLine(name);
    console.QueueLine("a note");
    Type(console, afterNote);
    RunUntilInputEnds(Program::ExportMnemonicPrompt);
}

void Import(TestConsole& console, const std::string& path) {
    console.QueueLine(path);
    RunUntilInputEnds(Program::ShowImportMenu);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<Road> Roads() {
    return {
        {"MainMenu", kScreens, kWidest, [](TestConsole&) { RunUntilInputEnds(Program::Main); }},
        {"Settings", kSettingRows, kWidest,
         [](TestConsole&) { RunUntilInputEnds(Program::ShowSettings); }},
        {"WordCycleHelp", kScreens, kWidest,
         [](TestConsole&) { RunUntilInputEnds(Program::ShowWordCycleSettingsHelp); }},
        {"AdvancedWalletHelp", kScreens, kWidest,
         [](TestConsole&) { RunUntilInputEnds(Program::ShowAdvancedWalletInformationHelp); }},
        {"UnencryptedExportWarning", kScreens, kWidest,
         [](TestConsole&) { RunUntilInputEnds(Program::ShowUnencryptedExportWarning); }},
        {"Credits", kScreens, kWidest,
         [](TestConsole& console) {
             const Program::ScopedCreditsFramePause noPause{[] {}};
             console.QueueKey(Key::Escape, U'\x1b');
             Program::ShowCredits();
         }},
        {"ManualCoinToss", kManualCoinToss, kWidest,
         [](TestConsole& console) {
             Type(console, "h1");
             RunUntilInputEnds(Program::StartManualCoinTossGenerator);
         }},
        {"ManualCoinTossTooSmall", kTitles, kManualCoinToss - 1,
         [](TestConsole&) { RunUntilInputEnds(Program::StartManualCoinTossGenerator); }},
        {"RandomCoinTossTooSmall", kTitles, kRandomCoinToss - 1,
         [](TestConsole&) { RunUntilInputEnds(Program::StartRandomCoinTossGenerator); }},
        {"WordCycleTooSmall", kTitles, kWordCycle - 1,
         [](TestConsole&) { RunUntilInputEnds(Program::StartWordCycleGenerator); }},
        {"LengthMenuInvalidSelection", kManualCoinToss, kWidest,
         [](TestConsole& console) {
             Type(console, "hx");
             RunUntilInputEnds(Program::StartManualCoinTossGenerator);
         }},
        {"Verification", kScreens, kWidest,
         [](TestConsole& console) {
             Type(console, "1");
             for (int i = 0; i < 11; ++i) {
                 Type(console, "abandon ");
             }
             Type(console, "zoo ");
             RunUntilInputEnds(Program::VerifyMnemonicSeed);
         }},
        {"SeedOptionsInvalidSelection", kScreens, kWidest,
         [](TestConsole& console) {
             Advanced();
             SetMnemonic();
             Type(console, "9");
             RunUntilInputEnds(Program::MnemonicSeedOptionsMenu);
         }},
        {"PlaintextExportSaved", kScreens, kWidest,
         [](TestConsole& console) { PlaintextExport(console, "wallet"); }},
        {"PlaintextExportFailed", kScreens, kWidest,
         [](TestConsole& console) { PlaintextExport(console, "missing/x"); }},
        {"ExportToAnExistingFile", kScreens, kWidest,
         [](TestConsole& console) {
             WriteFile("taken.txt", "");
             PlaintextExport(console, "taken", "1");
         }},
        {"EncryptedExportPassword", kScreens, kWidest,
         [](TestConsole& console) {
             Advanced();
             SetMnemonic();
             Type(console, " ");
             Enter(console);
             Type(console, "1short");
             Enter(console);
             RunUntilInputEnds(Program::ExportMnemonicPrompt);
         }},
        {"QrExportMenuAndExplanation", kScreens, kWidest,
         [](TestConsole& console) {
             Advanced();
             SetMnemonic();
             Type(console, "91");
             RunUntilInputEnds(Program::ExportMnemonicQrCode);
         }},
        {"PlainQrExportSavedAndFailed", kScreens, kWidest,
         [](TestConsole& console) {
             Advanced();
             SetMnemonic();
             for (const std::string name : {"wallet", "missing/x"}) {
                 Type(console, "2");
                 console.QueueLine("OK");
                 console.QueueLine(name);
                 console.QueuePause();
                 Type(console, " ");
             }
             RunUntilInputEnds(Program::ExportMnemonicQrCode);
             // The options menu draws itself again between the two.
             console.WriteLine();
             RunUntilInputEnds(Program::ExportMnemonicQrCode);
         }},
        {"ImportOfAMissingFile", kScreens, kWidest,
         [](TestConsole& console) { Import(console, "missing.txt"); }},
        {"ImportOfAnUnsupportedFile", kScreens, kWidest,
         [](TestConsole& console) {
             WriteFile("other.txt", "no export here");
             Import(console, "other.txt");
         }},
        {"ImportOfAnEncryptedFileTooLarge", kScreens, kWidest,
         [](TestConsole& console) {
             WriteFile("huge.enc", "TVRARG02");
             ASSERT_EQ(::truncate("huge.enc", (64 << 20) + 1), 0);
             Import(console, "huge.enc");
         }},
        {"ImportOfADamagedImage", kScreens, kWidest,
         [](TestConsole& console) {
             WriteFile("damaged.png", "\x89PNG\r\n\x1a\n damaged");
             Import(console, "damaged.png");
         }},
        {"ImportOfAPlaintextExport", kScreens, kWidest,
         [](TestConsole& console) {
             Advanced();
             SetMnemonic();
             Type(console, " ");
             Enter(console);
             Type(console, "2");
             console.QueueLine("OK");
             console.QueueLine("shown");
             console.QueueLine("a note");
             console.QueuePause();
             Type(console, " ");
             Program::ExportMnemonicPrompt();
             console.Clear();
             Import(console, "shown.txt");
         }},
        {"Passphrase", kScreens, kWidest,
         [](TestConsole& console) {
             SetMnemonic();
             for (int i = 0; i < 2; ++i) {
                 Type(console, "a passphrase");
                 Enter(console);
             }
             RunUntilInputEnds(Program::AddBip39Passphrase);
         }},
        {"RootKey", kScreens, kWidest,
         [](TestConsole&) {
             SetMnemonic();
             RunUntilInputEnds(Program::ShowBip32RootKey);
         }},
    };
}

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

class WordBreaks : public testing::TestWithParam<Road> {};

TEST_P(WordBreaks, NoRowEndsInsideAWord) {
    const Road& road = GetParam();
    for (int width = road.narrowest; width <= road.widest; ++width) {
        Program::Initialize();
        // Paths are typed relative to it, so no typed path is longer than a row.
        const ScratchFolder folder;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        TestConsole console(width, kHeight);
        Platform::ScopedConsole scoped(console);
        road.run(console);
        std::filesystem::current_path(previous);
        ASSERT_EQ(BrokenWords(console, kTypedAnswers), "") << "at " << width << " columns";
    }
}

// Each screen is narrowed and widened back while it waits for a key: afterwards the buffer holds
// what it held before, so nothing of the narrow picture stays, and no row ends inside a word.
TEST_P(WordBreaks, NarrowingAndWideningBackLeavesNothingBehind) {
    const Road& road = GetParam();
    const struct {
        int width, height, narrowWidth, narrowHeight;
    } sizes[] = {{80, 24, 60, 20}, {80, 24, 40, 12}, {60, 20, 40, 12}};
    for (const auto& size : sizes) {
        if (size.narrowWidth < road.narrowest || size.width > road.widest) {
            continue;
        }
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " to " +
                     std::to_string(size.narrowWidth) + "x" + std::to_string(size.narrowHeight));
        std::vector<std::string> pictures[2];
        for (const bool resized : {false, true}) {
            Program::Initialize();
            const ScratchFolder folder;
            const std::filesystem::path previous = std::filesystem::current_path();
            std::filesystem::current_path(folder.Path());
            TestConsole console(size.width, size.height);
            Platform::ScopedConsole scoped(console);
            if (resized) {
                resizesWhileWaiting = {{size.narrowWidth, size.narrowHeight}, {size.width, size.height}};
            }
            road.run(console);
            resizesWhileWaiting.clear();
            std::filesystem::current_path(previous);
            const int last = std::max(console.GetCursorPosition().row, console.WindowTop() + console.WindowHeight());
            pictures[resized ? 1 : 0] = console.Rows(0, last);
            // An export made on the road is dated to the second: the two runs may fall in two.
            for (std::string& row : pictures[resized ? 1 : 0]) {
                if (row.rfind("Date: ", 0) == 0) {
                    row = "Date: (when it was made)";
                }
            }
            EXPECT_EQ(BrokenWords(console, kTypedAnswers), "");
        }
        EXPECT_EQ(pictures[1], pictures[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WordBreaks, testing::ValuesIn(Roads()),
                         [](const testing::TestParamInfo<Road>& info) { return info.param.name; });

}  // namespace
