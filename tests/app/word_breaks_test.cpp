// Every text the program writes, on every screen, at every width from the smallest the screen
// supports to 200 columns: a row never ends inside a word that a row could hold whole, and text
// that fits on one row is never carried onto the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
// Every screen but the generators works from 80 columns on.
constexpr int kScreens = 80;
// The smallest windows the generators start in; below them they show "Window Too Small".
constexpr int kManualCoinToss = 35;
constexpr int kRandomCoinToss = 61;
constexpr int kWordCycle = 63;
// The generators' title blocks are fixed rows: "Window Too Small" is checked where they fit.
constexpr int kTitles = 34;
// Tall enough for every generator at its narrowest.
constexpr int kHeight = 50;

const std::string kWords12 = "legal winner thank year wave sausage worth useful legal winner thank yellow";

// A row ends inside a word when its last column holds a character of a run that goes on at the
// start of the next row, or that ends there with room to spare on a row of its own.
std::string BrokenWords(TestConsole& console) {
    const int width = console.BufferWidth();
    const int last = std::max(console.GetCursorPosition().row, console.WindowTop() + console.WindowHeight() - 1);
    const auto blank = [&](int column, int row) { return console.CharacterAt(column, row) == U' '; };
    std::string found;
    for (int row = 0; row < last; ++row) {
        if (blank(width - 1, row)) {
            continue;
        }
        int run = 0;
        for (int column = width - 1; column >= 0 && !blank(column, row); --column) {
            ++run;
        }
        for (int column = 0; column < width && !blank(column, row + 1); ++column) {
            ++run;
        }
        if (run < width) {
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

template <typename Screen>
void RunUntilInputEnds(Screen screen) {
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
        {"Settings", kScreens, kWidest,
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
        ASSERT_EQ(BrokenWords(console), "") << "at " << width << " columns";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WordBreaks, testing::ValuesIn(Roads()),
                         [](const testing::TestParamInfo<Road>& info) { return info.param.name; });

}  // namespace
