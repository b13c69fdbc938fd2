#include "app/mnemonic/mnemonic_verification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/generators/length_menu.h"
#include "app/mnemonic/mnemonic_word_entry.h"
#include "core/mnemonic_validation.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "ui/colored_write.h"
#include "ui/menu_keys.h"
#include "ui/title_block.h"

namespace Program {

namespace {

namespace Key = Platform::Key;

constexpr std::string_view kTitle = "Verify Mnemonic Seed";

// The length screen: 12, 18 or 24 words, or none on Escape. Other keys are ignored silently.
std::optional<std::int32_t> PromptVerificationLength() {
    Platform::Console& console = Platform::CurrentConsole();
    DrawMnemonicLengthMenu(kTitle);
    for (;;) {
        const int key = console.ReadKey().key;
        if (const auto length = MnemonicLengthForKey(key)) {
            return length;
        }
        if (key == Key::Escape) {
            return std::nullopt;
        }
    }
}

// The word's 1-based number right-aligned in two columns, then ". ".
std::string FormatWordNumber(std::size_t number) {
    std::string text(number < 10 ? 1 : 0, ' ');
    text += std::to_string(number);
    text += ". ";
    return text;
}

// Fills enteredWords one word per row, asking again on the next row after an invalid input. False
// when Escape ended the entry.
bool ReadMnemonicWords(std::int32_t length, Platform::SecureWords& enteredWords) {
    Platform::Console& console = Platform::CurrentConsole();
    DrawTitleBlock(kTitle);
    for (const std::string& line : {"Enter a " + std::to_string(length) + "-word BIP-39 mnemonic.",
                                    std::string("Type letters to see a completion. [Tab/Right Arrow] accepts the suggestion."),
                                    std::string("[Space/Enter] accepts an exact word. [ESC] returns to the main menu.")}) {
        WritePrompt(line);
        console.WriteLine();
    }
    console.WriteLine();
    const auto wordCount = static_cast<std::size_t>(length);
    while (enteredWords.size() < wordCount) {
        console.Write(FormatWordNumber(enteredWords.size() + 1));
        bool escapePressed = false;
        std::optional<Platform::SecureString> word =
            ReadMnemonicWordWithCompletion(enteredWords, length, enteredWords.size() == wordCount - 1, escapePressed);
        if (escapePressed) {
            return false;
        }
        if (word) {
            enteredWords.push_back(std::move(*word));
        }
    }
    return true;
}

void ShowVerificationResult(const Platform::SecureWords& enteredWords) {
    Platform::Console& console = Platform::CurrentConsole();
    // A key pasted after the last word was pressed before the result was there to be seen: it
    // must not dismiss it. Dropped before the result is drawn, so that a key pressed once it
    // shows is kept.
    console.DiscardWaitingKeys();
    console.WriteLine();
    if (ValidateMnemonicChecksum(enteredWords)) {
        WriteLineColored("Mnemonic Seed Is Valid.", Platform::ConsoleColor::Green);
    } else {
        WriteLineColored("Invalid Checksum", Platform::ConsoleColor::Red);
    }
    console.WriteLine();
    WritePrompt("Press Enter To Verify Another Mnemonic Seed, or ESC To Go Back.");
    console.WriteLine();
}

}  // namespace

void VerifyMnemonicSeed() {
    for (;;) {
        const std::optional<std::int32_t> length = PromptVerificationLength();
        if (!length) {
            return;
        }
        Platform::SecureWords enteredWords;
        if (!ReadMnemonicWords(*length, enteredWords)) {
            return;
        }
        ShowVerificationResult(enteredWords);
        if (WaitForEnterOrEscape() == Key::Escape) {
            return;
        }
    }
}

int WaitForEnterOrEscape() {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        const int key = console.ReadKey().key;
        if (key == Key::Enter || key == Key::Escape) {
            return key;
        }
    }
}

}  // namespace Program
