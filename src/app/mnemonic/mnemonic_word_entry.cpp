#include "app/mnemonic/mnemonic_word_entry.h"

#include <algorithm>
#include <vector>

#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/console/console.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"

namespace Program {

namespace {

namespace Key = Platform::Key;

// The first of the words, in their order, that begins with the prefix. Both lists it serves, the
// public word list and the secret candidates (a part of it), are in alphabetical order, so the
// first word not before the prefix is the one, if any is.
template <typename Words>
std::optional<std::string_view> FirstWordWithPrefix(const Words& words, std::string_view prefix) {
    const auto found = std::ranges::lower_bound(words, prefix, {}, [](const auto& word) { return std::string_view(word); });
    if (found == words.end() || !std::string_view(*found).starts_with(prefix)) {
        return std::nullopt;
    }
    return *found;
}

// The last word offers the first checksum-valid candidate even before a letter is typed; other
// words offer nothing until the first letter.
std::optional<std::string_view> SuggestWord(std::string_view typedText, bool lastWord,
                                            std::span<const Platform::SecureString> finalWordCandidates) {
    if (lastWord) {
        return FirstWordWithPrefix(finalWordCandidates, typedText);
    }
    if (typedText.empty()) {
        return std::nullopt;
    }
    return FirstWordWithPrefix(bip39Words, typedText);
}

// The lower-case letter that a key typed; none for keys that type no letter (arrows, digits,
// punctuation).
std::optional<Platform::SecureString> TypedLetter(char32_t keyChar) {
    if (keyChar == 0 || !Platform::IsLetter(keyChar)) {
        return std::nullopt;
    }
    Platform::SecureString letter;
    Platform::AppendUtf8(letter, Platform::ToLowerInvariant(keyChar));
    return letter;
}

// Shows the accepted word in full and ends the line.
void DrawAcceptedWord(std::int32_t entryRow, std::int32_t entryColumn, std::string_view word) {
    DrawMnemonicCompletion(entryRow, entryColumn, word, word);
    Platform::CurrentConsole().WriteLine();
}

}  // namespace

std::optional<Platform::SecureString> ReadMnemonicWordWithCompletion(std::span<const Platform::SecureString> enteredWords,
                                                          std::int32_t mnemonicLength, bool lastWord,
                                                          bool& escapePressed) {
    Platform::Console& console = Platform::CurrentConsole();
    escapePressed = false;
    const Platform::CursorPosition entry = console.GetCursorPosition();
    Platform::SecureString typedText;
    const Platform::SecureWords finalWordCandidates =
        lastWord ? GetChecksumValidFinalWords(enteredWords, mnemonicLength) : Platform::SecureWords{};

    for (;;) {
        const std::optional<std::string_view> suggestion = SuggestWord(typedText, lastWord, finalWordCandidates);
        // Keys that already wait (a paste) are taken before the entry is drawn.
        if (!console.KeyAvailable()) {
            DrawMnemonicCompletion(entry.row, entry.column, typedText, suggestion);
        }

        const Platform::KeyInfo key = console.ReadKey();
        if (key.key == Key::Escape) {
            escapePressed = true;
            console.WriteLine();
            return std::nullopt;
        }
        if (key.key == Key::Backspace) {
            if (!typedText.empty()) {
                typedText.pop_back();
            }
            continue;
        }
        if (key.key == Key::Tab || key.key == Key::RightArrow) {
            if (!suggestion) {
                break;
            }
            DrawAcceptedWord(entry.row, entry.column, *suggestion);
            return Platform::SecureString(*suggestion);
        }
        if (key.key == Key::Spacebar || key.key == Key::Enter) {
            if (!FindWordIndex(typedText)) {
                break;
            }
            DrawAcceptedWord(entry.row, entry.column, typedText);
            return typedText;
        }
        // The candidates limit only the suggestion: any list word may be typed, also as the last.
        const std::optional<Platform::SecureString> letter = TypedLetter(key.keyChar);
        if (!letter || !FirstWordWithPrefix(bip39Words, typedText + *letter)) {
            break;
        }
        typedText += *letter;
    }
    InvalidMnemonicWordInput(entry.row, entry.column);
    return std::nullopt;
}

void InvalidMnemonicWordInput(std::int32_t entryRow, std::int32_t entryColumn) {
    ClearMnemonicEntryLine(entryRow, entryColumn);
    Platform::CurrentConsole().SetCursorPosition(entryColumn, entryRow);
    WriteLineColored("Invalid Mnemonic Seed Word.", Platform::ConsoleColor::Red);
}

void DrawMnemonicCompletion(std::int32_t entryRow, std::int32_t entryColumn, std::string_view typedText,
                            std::optional<std::string_view> suggestion) {
    Platform::Console& console = Platform::CurrentConsole();
    ClearMnemonicEntryLine(entryRow, entryColumn);
    console.SetCursorPosition(entryColumn, entryRow);
    console.ResetColor();
    console.Write(typedText);
    if (suggestion && suggestion->size() > typedText.size()) {
        WriteColored(suggestion->substr(typedText.size()), Platform::ConsoleColor::DarkGray);
    }
    const auto typedEnd = entryColumn + static_cast<std::int32_t>(typedText.size());
    console.SetCursorPosition(std::min(typedEnd, console.BufferWidth() - 1), entryRow);
}

void ClearMnemonicEntryLine(std::int32_t entryRow, std::int32_t entryColumn) {
    Platform::Console& console = Platform::CurrentConsole();
    console.SetCursorPosition(entryColumn, entryRow);
    const std::int32_t count = std::max(console.BufferWidth() - entryColumn - 1, 0);
    console.Write(std::string(static_cast<std::size_t>(count), ' '));
}

}  // namespace Program
