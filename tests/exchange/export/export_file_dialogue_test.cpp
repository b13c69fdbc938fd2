/*
 * Runs Program::ExportMnemonicPrompt end to end in a scratch working folder, with the twelve words
 * of kWords12 as the mnemonic. Each test queues keys, typed lines, pauses and resizes in a
 * TestConsole, calls Run, and then checks the rows and colours drawn, the files left in the
 * folder, their mode and, for encrypted files, the text DecryptArgon2AesGcm recovers with the
 * password. Run returns false when the script ran out while the dialogue was still waiting.
 * ExistingFile adds old content to place under a name that is already taken. FailedExport adds
 * helpers for dialogues whose write fails, with the faults set up by the support helpers.
 */
#include "exchange/export/export_file_dialogue.h"
#include "exchange/export/plaintext_export_warning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/program_state.h"
#include "exchange/passwords/encrypted_container.h"
#include "support/file_faults.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"
#include "support/secure_values.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// Twenty-three characters, enough for the 16+ rule; each masked prompt echoes one '*' per
// character.
const std::string kPassword = "Gravel-Lantern-Orbit-57";
const std::string kWords12 = "legal winner thank year wave sausage worth useful legal winner thank yellow";

// Reads the whole container file and decrypts it with password, returning the recovered text as a
// std::string so it can be cut and compared.
std::string Plaintext(const std::string& containerPath, const std::string& password = kPassword) {
    const std::string container = ReadFileBytes(containerPath);
    const Platform::SecureBytes text = Program::DecryptArgon2AesGcm(
        std::span(reinterpret_cast<const std::uint8_t*>(container.data()), container.size()), password);
    return std::string(Platform::AsText(text));
}

// The section lines of an export text, from its "Mnemonic Seed" heading on (the date varies).
std::string Body(const std::string& text) {
    // The cut starts at the first "Note: ", which drops the date line above it; a text without one
    // is returned whole, so a comparison against it fails visibly.
    const std::size_t note = text.find("Note: ");
    return note == std::string::npos ? text : text.substr(note);
}

class ExportDialogue : public testing::Test {
protected:
    void SetUp() override {
        // The words from Initialize are replaced by the twelve of kWords12, split at whitespace,
        // and wordCount is set to match.
        Program::Initialize();
        std::istringstream words(kWords12);
        Program::mnemonicWords.clear();
        for (std::string word; words >> word;) {
            Program::mnemonicWords.emplace_back(word);
        }
        Program::wordCount = 12;
        // Relative names such as "wallet.enc" now land in the scratch folder; TearDown switches
        // back.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
    }
    void TearDown() override { std::filesystem::current_path(previousFolder); }

    // Queues the digit key with its character: n = 3 gives Key::D0 + 3 and '3'.
    void Digit(int n) { console.QueueKey(Key::D0 + n, static_cast<char32_t>(U'0' + n)); }
    // The key that closes the result, pressed once the user has read it.
    void AnyKey() {
        // The pause holds the closing key back until the result is on screen, because keys pressed
        // while the dialogue works are dropped.
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
    }
    // Queues the text, then Enter as '\r', the way a masked field or an echoed line is ended.
    void Masked(const std::string& text) {
        console.QueueText(text);
        console.QueueKey(Key::Enter, U'\r');
    }
    void Passwords(const std::string& password, const std::string& confirmation) {
        Masked(password);
        Masked(confirmation);
    }
    void NameAndNote(const std::string& name, const std::string& note) {
        // Each QueueLine answers one line prompt: first the file name, then the note.
        console.QueueLine(name);
        console.QueueLine(note);
    }

    // Runs the dialogue; true when it returned, false when it waited for more input.
    bool Run() {
        try {
            Program::ExportMnemonicPrompt();
            // The dialogue returned on its own after reading every queued key it needed.
            return true;
        } catch (const TestConsole::ScriptExhausted&) {
            return false;
        }
    }

    // The rows from the first that reads `first`, as many as `count`.
    std::vector<std::string> RowsFrom(const std::string& first, int count) {
        // Only the first 200 rows are searched; with no match, a one-element vector naming the row
        // that was not found is returned, so the comparison fails with that text.
        for (int row = 0; row < 200; ++row) {
            if (console.Row(row) == first) {
                return console.Rows(row, row + count - 1);
            }
        }
        return {"no row reads: " + first};
    }

    // Numbers the first 60 rows, for use in failure messages.
    std::string Dump() {
        std::string all;
        for (int row = 0; row < 60; ++row) {
            all += std::to_string(row) + "|" + console.Row(row) + "\n";
        }
        return all;
    }

    // folder is declared before the other members, so it is built first and destroyed last.
    ScratchFolder folder;
    std::filesystem::path previousFolder;
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

// Each entry takes 16 columns: the number right-aligned in two, then ". ", then the word padded to
// 12, so six entries fill 96 columns; every line ends in "\r\n".
const std::string kMnemonicBody =
    "Note: my note\r\n\r\nMnemonic Seed\r\n\r\n"
    " 1. legal        2. winner       3. thank        4. year         5. wave         6. sausage     \r\n"
    " 7. worth        8. useful       9. legal       10. winner      11. thank       12. yellow      \r\n\r\n";

TEST_F(ExportDialogue, WithoutOptionsItGoesStraightToThePasswordAndSealsTheMnemonic) {
    // Without allowUnencryptedExports or advanced options, the first prompt asks for the password,
    // so no key is spent on a menu.
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    AnyKey();
    EXPECT_TRUE(Run());
    // Rows 0 to 12: the strength lines follow the masked password, and each answer is followed by
    // a blank row.
    EXPECT_EQ(console.Rows(0, 12),
              (std::vector<std::string>{"", "Enter password: " + std::string(kPassword.size(), '*'),
                                        "Strength     [====================] Very Strong",
                                        "Required     [\u2713] 16+ chars  [\u2713] No obvious pattern  [\u2713] Fair+", "",
                                        "Confirm password: " + std::string(kPassword.size(), '*'), "",
                                        "Enter Filename (Without Extension): wallet", "",
                                        "Enter A Note For This Mnemonic Seed (Optional): my note", "",
                                        "Mnemonic Seed Is Encrypted And Saved To wallet.enc",
                                        "Press Any Key To Go Back..."}));
    // The result line is green, and the prompt under it is in the default colour.
    EXPECT_EQ(console.ForegroundAt(0, 11), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(0, 12), ConsoleColor::Default);
    EXPECT_EQ(Body(Plaintext("wallet.enc")), kMnemonicBody);
    // The export file can be read and written by its owner only.
    EXPECT_EQ(FileMode("wallet.enc"), 0600u);
    // No queued input is left over, so every answer was read by the prompt it was meant for.
    EXPECT_EQ(console.PendingInput(), 0u);
}

TEST_F(ExportDialogue, AFileNameWithWideCharactersIsEchoedAndNamedAsSaved) {
    // Typed key by key, so the echo draws it: Hangul and the emoji take two cells each, and the
    // x after them stands where the terminal shows it.
    const std::string name = "myexpb\u00e9\ud55c\U0001F511x";
    Passwords(kPassword, kPassword);
    Masked(name);
    // An empty note still writes the "Note: " line checked below.
    console.QueueLine("");
    AnyKey();
    EXPECT_TRUE(Run());
    const int echo = console.RowOf("Enter Filename (Without Extension): " + name);
    ASSERT_GE(echo, 0) << Dump();
    // The prompt takes columns 0..35, "myexpbé" 36..42.
    EXPECT_EQ(console.CharacterAt(43, echo), U'\ud55c');
    EXPECT_EQ(console.CharacterAt(44, echo), Platform::kWideRightHalf);
    EXPECT_EQ(console.CharacterAt(45, echo), U'\U0001F511');
    // The emoji fills columns 45 and 46, so the x lands on 47.
    EXPECT_EQ(console.CharacterAt(47, echo), U'x');
    EXPECT_GE(console.RowOf("Mnemonic Seed Is Encrypted And Saved To " + name + ".enc"), 0) << Dump();
    // The file carries the name exactly as typed, with ".enc" added.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / (name + ".enc")));
    EXPECT_EQ(Body(Plaintext(name + ".enc")).substr(0, 6), "Note: ");
}

// What the window did while a line was typed changes nothing of what is shown, held and saved:
// the field is drawn anew from the line at each size.
TEST_F(ExportDialogue, LinesTypedAcrossResizesAreShownAsHeldAndSaved) {
    // The confirmation, not the first entry, is typed across resizes: its first 30 characters at
    // 120 columns, the rest at 40, then Enter back at 120.
    const std::string password = "Gravel-Lantern-Orbit-57-Quasar-Meadow9";  // 38 characters
    Masked(password);
    console.QueueText(password.substr(0, 30));
    console.QueueResize(40, 10);
    console.QueueText(password.substr(30));
    console.QueueResize(120, 30);
    console.QueueKey(Key::Enter, U'\r');
    console.QueueText("plainexport");
    console.QueueResize(40, 10);
    console.QueueResize(120, 30);
    console.QueueText("XY");
    console.QueueKey(Key::Enter, U'\r');
    // The note's prompt is wider than 30 columns: there the note goes on below it, and back at
    // 120 columns it stands behind the prompt again.
    console.QueueText("my");
    console.QueueResize(30, 10);
    console.QueueText(" note");
    console.QueueResize(120, 30);
    console.QueueKey(Key::Enter, U'\r');
    AnyKey();
    EXPECT_TRUE(Run());
    // Thirty-eight stars on one row show that the two halves formed one line and that the field
    // was redrawn at 120 columns; the row below stays blank.
    const int confirm = console.RowOf("Confirm password: " + std::string(38, '*'));
    ASSERT_GE(confirm, 0) << Dump();
    EXPECT_EQ(console.Row(confirm + 1), "");
    EXPECT_EQ(RowsFrom("Enter Filename (Without Extension): plainexportXY", 3),
              (std::vector<std::string>{"Enter Filename (Without Extension): plainexportXY", "",
                                        "Enter A Note For This Mnemonic Seed (Optional): my note"}))
        << Dump();
    EXPECT_EQ(RowsFrom("Enter A Note For This Mnemonic Seed (Optional): my note", 3),
              (std::vector<std::string>{"Enter A Note For This Mnemonic Seed (Optional): my note", "",
                                        "Mnemonic Seed Is Encrypted And Saved To plainexportXY.enc"}));
    // Decrypting with the 38-character password shows that the confirmation matched the first
    // entry.
    EXPECT_EQ(Body(Plaintext("plainexportXY.enc", password)), kMnemonicBody);
    EXPECT_EQ(console.PendingInput(), 0u);
}

TEST_F(ExportDialogue, UnequalPasswordsAreAskedForAgain) {
    // The confirmation differs by a trailing "x", so the pair is refused and a second pair is
    // asked for.
    Passwords(kPassword, kPassword + "x");
    Passwords("Another-Quite-Long-Pass-91", "Another-Quite-Long-Pass-91");
    NameAndNote("wallet", "my note");
    AnyKey();
    EXPECT_TRUE(Run());
    const int mismatch = console.RowOf("Passwords Do Not Match. Please Try Again.");
    // Row 6 comes right after the confirmation on row 5; the new password prompt stands on row 8
    // with 26 stars, one per character of the second password.
    ASSERT_EQ(mismatch, 6);
    EXPECT_EQ(console.ForegroundAt(0, mismatch), ConsoleColor::Red);
    EXPECT_EQ(console.Row(mismatch + 2), "Enter password: " + std::string(26, '*'));
    // Only the second password opens the file.
    EXPECT_EQ(Body(Plaintext("wallet.enc", "Another-Quite-Long-Pass-91")), kMnemonicBody);
}

TEST_F(ExportDialogue, TheNameIsTrimmedAndABlankNameEndsTheDialogue) {
    Passwords(kPassword, kPassword);
    // The leading spaces and tab and the trailing spaces are trimmed, so the file is wallet.enc.
    NameAndNote(" \t wallet  ", "my note");
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_EQ(Body(Plaintext("wallet.enc")), kMnemonicBody);

    // A name of spaces only, or the end of input, ends the dialogue before the note prompt and
    // writes no file, so the folder still holds only the first export.
    for (const bool endOfInput : {false, true}) {
        console.Clear();
        Passwords(kPassword, kPassword);
        if (endOfInput) {
            console.QueueEndOfInput();
        } else {
            console.QueueLine("   ");
        }
        EXPECT_TRUE(Run());
        EXPECT_EQ(console.RowOf("Enter A Note For This Mnemonic Seed (Optional):"), -1) << "returned silently";
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.enc"});
}

TEST_F(ExportDialogue, TheExportMenuOffersPlaintextOnlyAfterOK) {
    Program::allowUnencryptedExports = true;
    const std::vector<std::string> menu = {"Export Options:", "", "1. Encrypted (Recommended)", "2. Unencrypted (Unsafe)",
                                           "", "3. Back To Menu", "", "", "", "Select Option [1 Recommended]:"};
    Digit(3);
    EXPECT_TRUE(Run());
    // Row 0 stays blank above the menu, and row 11 stays empty because the chosen digit is not
    // echoed.
    EXPECT_EQ(console.Rows(1, 10), menu);
    EXPECT_EQ(console.Row(11), "");

    // Escape goes back too; other keys write the menu again below.
    console.Clear();
    // A key that is not a choice writes the whole menu again from row 11; Escape then returns.
    console.QueueKey(Key::NumPad0 + 4, U'4');
    console.QueueKey(Key::Escape, U'\x1b');
    EXPECT_TRUE(Run());
    EXPECT_EQ(console.Rows(11, 20), menu);

    // Anything but exactly "OK" cancels the plaintext export.
    for (const std::string typed : {"ok", " OK", "OK ", "Ok"}) {
        console.Clear();
        Digit(2);
        console.QueueLine(typed);
        Digit(3);
        EXPECT_TRUE(Run()) << typed;
        // Keys are not echoed, so each "\n"-led line follows its prompt's row directly; the long
        // second warning line breaks at a space before the window's last column.
        EXPECT_EQ(console.Row(10), "Select Option [1 Recommended]:");
        EXPECT_EQ(console.Row(11), "WARNING: Unencrypted export will write wallet data in plaintext, and anyone "
                                   "with access to it will be able to read it.");
        // At 120 columns the second warning line breaks after "appropriate", so joining its two
        // rows with a space gives the sentence back.
        EXPECT_EQ(console.Row(12) + " " + console.Row(13),
                  "Furthermore, securely deleting it without the possibility of recovery requires specialized "
                  "software or appropriate secure-erasure methods.");
        EXPECT_EQ(console.Row(13), "secure-erasure methods.");
        EXPECT_EQ(console.Rows(14, 15),
                  (std::vector<std::string>{"Type OK To Continue: " + typed.substr(0, typed.find_last_not_of(' ') + 1),
                                            "Unencrypted Export Cancelled."}))
            << typed;
        EXPECT_EQ(console.ForegroundAt(0, 11), ConsoleColor::Red);
        EXPECT_EQ(console.ForegroundAt(0, 12), ConsoleColor::Red);
        // After the cancel line on row 15 and a blank row, the menu starts again on row 17.
        EXPECT_EQ(console.Row(17), "Export Options:");
    }
    console.Clear();
    Digit(2);
    // End of input at the OK prompt cancels too; with no line typed, the cancel text stands on the
    // prompt's own row 14, and the menu comes back one row earlier, at 16.
    console.QueueEndOfInput();
    Digit(3);
    EXPECT_TRUE(Run());
    EXPECT_EQ(console.RowOf("Type OK To Continue: Unencrypted Export Cancelled."), 14);
    EXPECT_EQ(console.Row(16), "Export Options:");
    // None of the cancelled tries wrote a file.
    EXPECT_TRUE(folder.Entries().empty());

    console.Clear();
    Digit(2);
    // OK leads straight to the file name, because a plaintext export asks for no password.
    console.QueueLine("OK");
    NameAndNote("plain", "my note");
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_EQ(RowsFrom("Enter Filename (Without Extension): plain", 6),
              (std::vector<std::string>{"Enter Filename (Without Extension): plain", "",
                                        "Enter A Note For This Mnemonic Seed (Optional): my note", "",
                                        "Mnemonic Seed Saved To plain.txt", "Press Any Key To Go Back..."}));
    EXPECT_EQ(Body(ReadFileBytes("plain.txt")), kMnemonicBody);
    // The plaintext file gets the same owner-only mode as an encrypted one.
    EXPECT_EQ(FileMode("plain.txt"), 0600u);

    // "1" and Enter both choose encryption.
    for (const int key : {Key::D0 + 1, Key::Enter}) {
        console.Clear();
        // Enter is queued with '\r' and the digit with '1'.
        console.QueueKey(key, key == Key::Enter ? U'\r' : U'1');
        Passwords(kPassword, kPassword);
        NameAndNote(key == Key::Enter ? "by-enter" : "by-one", "my note");
        AnyKey();
        EXPECT_TRUE(Run());
    }
    EXPECT_EQ(Body(Plaintext("by-enter.enc")), kMnemonicBody);
    EXPECT_EQ(Body(Plaintext("by-one.enc")), kMnemonicBody);
}

TEST(PlaintextWarning, BreaksAtSpacesInNarrowWindows) {
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {80,
         {"WARNING: Unencrypted export will write wallet data in plaintext, and anyone",
          "with access to it will be able to read it.",
          "Furthermore, securely deleting it without the possibility of recovery requires",
          "specialized software or appropriate secure-erasure methods.", "Type OK To Continue: OK"}},
        {60,
         {"WARNING: Unencrypted export will write wallet data in", "plaintext, and anyone with access to it will be able to",
          "read it.", "Furthermore, securely deleting it without the possibility",
          "of recovery requires specialized software or appropriate", "secure-erasure methods.",
          "Type OK To Continue: OK"}},
    };
    // Only the line breaks differ between the widths; each paragraph breaks at spaces within the
    // window's width.
    for (const auto& [width, rows] : cases) {
        SCOPED_TRACE(width);
        TestConsole console(width, 24);
        Platform::ScopedConsole scoped(console);
        console.QueueLine("OK");
        // The typed OK is accepted, so the call returns true and the echo fills the last row.
        EXPECT_TRUE(Program::ConfirmPlaintextExport());
        EXPECT_EQ(console.Rows(0, static_cast<int>(rows.size()) - 1), rows);
        // The row before the OK prompt is the end of the second warning paragraph, and it is still
        // red.
        EXPECT_EQ(console.ForegroundAt(0, static_cast<int>(rows.size()) - 2), ConsoleColor::Red);
    }
}

TEST_F(ExportDialogue, WithAdvancedOptionsTheCheckListChoosesTheContent) {
    // Advanced options put the check list first; no menu is shown because plaintext exports stay
    // off.
    Program::advancedWalletOptionsEnabled = true;
    // Escape at the check list ends the dialogue before any password is asked, so no file is made.
    console.QueueKey(Key::Escape, U'\x1b');
    EXPECT_TRUE(Run());
    EXPECT_EQ(console.Rows(0, 3), (std::vector<std::string>{"", "Choose What To Save:", "", "> [ ] Mnemonic Seed"}));
    EXPECT_TRUE(folder.Entries().empty());

    console.Clear();
    // Without a passphrase the second item is BIP39 Seed; it alone is marked, and Enter accepts
    // it.
    console.QueueKey(Key::DownArrow);
    console.QueueKey(Key::Spacebar, U' ');
    console.QueueKey(Key::Enter, U'\r');
    Passwords(kPassword, kPassword);
    NameAndNote("seed", "my note");
    AnyKey();
    EXPECT_TRUE(Run());
    // Rows 0 to 7 are a blank row, the heading, a blank row, three items, a blank row and the
    // hint; the password prompt follows on row 8, where the red line would go.
    EXPECT_EQ(console.Row(7), "[Up/Down] Move | [Space] Select | [Enter] Continue | [ESC] Cancel");
    EXPECT_EQ(console.Row(8), "Enter password: " + std::string(kPassword.size(), '*'));
    const std::string text = Plaintext("seed.enc");
    // The 27 characters cover the note, the blank line and the "BIP39 Seed" heading, which is now
    // the first section.
    EXPECT_EQ(Body(text).substr(0, 27), "Note: my note\r\n\r\nBIP39 Seed");
    // The mnemonic was not marked, so its section is absent from the file.
    EXPECT_EQ(text.find("Mnemonic Seed"), std::string::npos);
    EXPECT_NE(console.RowOf("Mnemonic Seed Is Encrypted And Saved To seed.enc"), -1) << "the same wording for any content";
}

// A rejected check list leaves nothing under the prompt that follows it: no red tail after
// "Export Options:", none where a password's stars go.
TEST_F(ExportDialogue, ThePromptAfterARejectedCheckListStartsOnABlankRow) {
    for (const bool plaintextAllowed : {true, false}) {
        SCOPED_TRACE(plaintextAllowed);
        Program::advancedWalletOptionsEnabled = true;
        Program::allowUnencryptedExports = plaintextAllowed;
        console.Clear();
        // Enter with nothing marked draws the red line on row 8, below the hint; Space then marks
        // Mnemonic Seed and Enter accepts.
        console.QueueKey(Key::Enter, U'\r');
        console.QueueKey(Key::Spacebar, U' ');
        console.QueueKey(Key::Enter, U'\r');
        // The script ends at the next prompt, so Run reports that the dialogue is still waiting.
        EXPECT_FALSE(Run());
        // With plaintext allowed the next prompt is the export menu; otherwise it is the password.
        const std::string prompt = plaintextAllowed ? "Export Options:" : "Enter password:";
        EXPECT_EQ(console.Row(8), prompt) << Dump();
        // The default foreground across the first 40 columns shows that no red text from the
        // refused line remains behind the prompt.
        for (int column = 0; column < 40; ++column) {
            EXPECT_EQ(console.ForegroundAt(column, 8), ConsoleColor::Default) << column;
        }
    }
}

// Keys pressed while the key is derived and the file written (Enter after the note, as if it had
// not been taken) are dropped: the result line stays on screen with its prompt, which waits for a
// key pressed once it is shown.
TEST_F(ExportDialogue, KeysTypedWhileItWorksLeaveTheResultOnScreen) {
    struct Case {
        std::string name;
        std::string resultStart;
        ConsoleColor color;
    };
    // The second name's folder does not exist, so the write fails and the red failure line takes
    // the place of the green one.
    for (const Case& c : {Case{"wallet", "Mnemonic Seed Is Encrypted And Saved To wallet.enc", ConsoleColor::Green},
                          Case{"no-such-folder/x", "Could Not Export File: ", ConsoleColor::Red}}) {
        SCOPED_TRACE(c.name);
        console.Clear();
        Passwords(kPassword, kPassword);
        NameAndNote(c.name, "my note");
        // Enter, Enter and Escape arrive while the dialogue works, before the pause; a prompt that
        // took any of them would have closed the result.
        console.QueueKey(Key::Enter, U'\r');
        console.QueueKey(Key::Enter, U'\r');
        console.QueueKey(Key::Escape, U'\x1b');
        console.QueuePause();
        // Nothing follows the pause, so the closing prompt is still waiting when the script runs
        // out.
        EXPECT_FALSE(Run()) << "the prompt still waits";
        // The three early keys were taken off the queue and discarded, not kept for a later
        // prompt.
        EXPECT_EQ(console.PendingInput(), 0u);
        const std::vector<std::string> shown = console.Shown();
        const auto result = std::find_if(shown.begin(), shown.end(), [&](const std::string& row) {
            return row.starts_with(c.resultStart);
        });
        ASSERT_NE(result, shown.end()) << Dump();
        ASSERT_NE(result + 1, shown.end());
        EXPECT_EQ(*(result + 1), "Press Any Key To Go Back...");
        // Shown lists the visible rows starting at WindowTop, so the index is turned into a buffer
        // row for the colour check.
        const int row = console.WindowTop() + static_cast<int>(result - shown.begin());
        EXPECT_EQ(console.ForegroundAt(0, row), c.color);
    }
}

class ExistingFile : public ExportDialogue {
protected:
    // Compared byte for byte after each dialogue, to show whether the file was replaced.
    const std::string old = "old content\r\n";
};

TEST_F(ExistingFile, EncryptedExportsOfferOverwriteNewNameOrCancel) {
    WriteFileBytes("wallet.enc", old);
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    // "4" is not one of the three choices, so the question comes again; "3" then cancels.
    Digit(4);
    Digit(3);
    EXPECT_TRUE(Run());
    const std::vector<std::string> question = {"", "File Already Exists:", "1. Overwrite", "2. New Name", "3. Cancel",
                                               "Select Option:"};
    EXPECT_EQ(console.Rows(10, 15), question);
    // The repeated question has no blank row before it.
    EXPECT_EQ(console.Rows(16, 20), std::vector<std::string>(question.begin() + 1, question.end()))
        << "\"4\" is not offered: the question is asked again";
    EXPECT_EQ(console.Rows(21, 22), (std::vector<std::string>{"Export Cancelled.", ""}));
    EXPECT_EQ(ReadFileBytes("wallet.enc"), old);

    console.Clear();
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    // Escape is not a choice either and asks the question again; "1" then needs a yes, and a
    // lowercase "y" counts.
    console.QueueKey(Key::Escape, U'\x1b');
    Digit(1);
    console.QueueText("y");
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_EQ(console.Rows(16, 24),
              (std::vector<std::string>{"File Already Exists:", "1. Overwrite", "2. New Name", "3. Cancel",
                                        "Select Option:", "WARNING: This Will Replace The Existing File!",
                                        "Are You Sure? (Y/N):", "Mnemonic Seed Is Encrypted And Saved To wallet.enc",
                                        "Press Any Key To Go Back..."}));
    // Row 21 holds the red warning shown before the yes-or-no question.
    EXPECT_EQ(console.ForegroundAt(0, 21), ConsoleColor::Red);
    EXPECT_EQ(Body(Plaintext("wallet.enc")), kMnemonicBody);
    EXPECT_EQ(FileMode("wallet.enc"), 0600u);
}

TEST_F(ExistingFile, NewNamesAreTakenAsTyped) {
    WriteFileBytes("wallet.enc", old);
    WriteFileBytes("taken.enc", old);
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    // N after the warning asks for a new name; a taken one asks again; an untrimmed one is kept.
    Digit(1);
    console.QueueText("n");
    // "taken.enc" exists, so the question is asked again, and "2" asks for a name once more.
    console.QueueLine("taken");
    Digit(2);
    console.QueueLine(" spaced ");
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_EQ(RowsFrom("Are You Sure? (Y/N):", 4),
              (std::vector<std::string>{"Are You Sure? (Y/N):", "Enter New Filename: taken", "", "File Already Exists:"}));
    // The name keeps its spaces, so the file is " spaced .enc" and the message shows two spaces
    // before it.
    EXPECT_NE(console.RowOf("Mnemonic Seed Is Encrypted And Saved To  spaced .enc"), -1);
    EXPECT_EQ(Body(Plaintext(" spaced .enc")), kMnemonicBody);
    EXPECT_EQ(ReadFileBytes("wallet.enc"), old);
    EXPECT_EQ(ReadFileBytes("taken.enc"), old);

    console.Clear();
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    Digit(2);
    // End of input at the new-name prompt gives an empty name, and the file is saved as ".enc".
    console.QueueEndOfInput();
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_NE(console.RowOf("Mnemonic Seed Is Encrypted And Saved To .enc"), -1);
    EXPECT_EQ(Body(Plaintext(".enc")), kMnemonicBody);
}

TEST_F(ExistingFile, PlaintextExportsCanBeAppended) {
    // Plaintext exports add a third choice, Append To Existing, which moves Cancel to 4.
    Program::allowUnencryptedExports = true;
    WriteFileBytes("wallet.txt", old);
    const auto plaintextTo = [&](const std::string& name) {
        Digit(2);
        console.QueueLine("OK");
        NameAndNote(name, "my note");
    };
    plaintextTo("wallet");
    // 5 is not a choice, so the question comes again; 4 then cancels.
    Digit(5);
    Digit(4);
    EXPECT_TRUE(Run());
    const std::vector<std::string> question = {"",
                                               "File Already Exists:",
                                               "1. Overwrite",
                                               "2. New Name",
                                               "3. Append To Existing",
                                               "4. Cancel",
                                               "Select Option:"};
    // first is the blank row above the first question.
    const int first = console.RowOf("File Already Exists:") - 1;
    EXPECT_EQ(console.Rows(first, first + 6), question);
    EXPECT_EQ(console.Rows(first + 7, first + 12), std::vector<std::string>(question.begin() + 1, question.end()));
    EXPECT_EQ(console.Row(first + 13), "Export Cancelled.");
    EXPECT_EQ(ReadFileBytes("wallet.txt"), old);

    console.Clear();
    plaintextTo("wallet");
    Digit(3);
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_EQ(RowsFrom("Mnemonic Seed Saved To wallet.txt", 2),
              (std::vector<std::string>{"Mnemonic Seed Saved To wallet.txt", "Press Any Key To Go Back..."}));
    const std::string appended = ReadFileBytes("wallet.txt");
    // Before the new block, the file gets "\n---- New Export ----\n", a blank CRLF line, and a row
    // of 94 '=' ended by "\r\n".
    const std::string separator = "\n---- New Export ----\n\r\n" + std::string(94, '=') + "\r\n";
    ASSERT_EQ(appended.substr(0, old.size() + separator.size()), old + separator);
    const std::string block = appended.substr(old.size() + separator.size());
    EXPECT_EQ(block.substr(0, 6), "Date: ");
    // The appended block ends with one more "\r\n" after its sections.
    EXPECT_EQ(Body(block), kMnemonicBody + "\r\n");
}

class FailedExport : public ExportDialogue {
protected:
    // The dialogue for an encrypted export to name, up to the key after its message.
    void ExportTo(const std::string& name) {
        Passwords(kPassword, kPassword);
        NameAndNote(name, "my note");
        AnyKey();
    }

    // The failure line stands after a blank row, in red, with the closing prompt directly below
    // it.
    void ExpectFailureLines(const std::string& path, const std::string& reason) {
        const std::string line = "Could Not Export File: Cannot create '" + path + "': " + reason;
        const int row = console.RowOf(line);
        ASSERT_NE(row, -1) << Dump();
        EXPECT_EQ(console.Row(row - 1), "");
        EXPECT_EQ(console.ForegroundAt(0, row), ConsoleColor::Red);
        EXPECT_EQ(console.Row(row + 1), "Press Any Key To Go Back...");
    }
};

TEST_F(FailedExport, AMissingOrReadOnlyFolderIsReportedAndTheMnemonicCanBeSavedElsewhere) {
    // The locked folder can be read and entered but not written, mode 0555.
    std::filesystem::create_directory("locked");
    ::chmod("locked", 0555);
    ScopedFilePermissionChecks permissionChecks;
    struct Case {
        std::string name;
        std::string reason;
    };
    // The reasons are the standard error texts for a path that does not exist and for a refused
    // write.
    for (const Case& c : {Case{"missing/wallet", "No such file or directory"}, Case{"locked/wallet", "Permission denied"}}) {
        console.Clear();
        ExportTo(c.name);
        EXPECT_TRUE(Run());
        ExpectFailureLines(c.name + ".enc", c.reason);
        // The green success line must not appear after a failure.
        EXPECT_EQ(console.RowOf("Mnemonic Seed Is Encrypted And Saved To " + c.name + ".enc"), -1);

        console.Clear();
        // Right after the failure, the same words can still be exported under a writable name.
        ExportTo("elsewhere");
        EXPECT_TRUE(Run());
        EXPECT_EQ(Body(Plaintext("elsewhere.enc")), kMnemonicBody);
        // Removing the file lets the next case start with the folder as it was.
        std::filesystem::remove("elsewhere.enc");
    }
    // The failed attempts left no file inside the locked folder.
    EXPECT_TRUE(std::filesystem::is_empty("locked"));
}

TEST_F(FailedExport, AFailedOverwriteKeepsTheOldFile) {
    // 4000 bytes, far more than the 64-byte limit below, so any partial replacement would show as
    // a changed file.
    const std::string old(4000, 'o');
    WriteFileBytes("wallet.enc", old);
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    Digit(1);
    console.QueueText("Y");
    AnyKey();
    {
        // Room for a few bytes only, as on a full disk: the new content cannot be written.
        ScopedFileSizeLimit limit(64);
        EXPECT_TRUE(Run());
    }
    const int row = console.RowOf("Could Not Export File: Cannot write 'wallet.enc': File too large");
    ASSERT_NE(row, -1) << Dump();
    EXPECT_EQ(console.ForegroundAt(0, row), ConsoleColor::Red);
    EXPECT_EQ(ReadFileBytes("wallet.enc"), old);
    // Only wallet.enc is left, so no second file stays in the folder after the failed overwrite.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.enc"});
}

TEST_F(FailedExport, AFailedAppendLeavesNeitherMarkerNorSeparatorBehind) {
    Program::allowUnencryptedExports = true;
    const std::string old = "Date: 01/02/2023 04:05:06\r\nNote: \r\n\r\n";
    // The file is compared whole afterwards, so any byte the failed append added would show.
    WriteFileBytes("wallet.txt", old);
    Digit(2);
    console.QueueLine("OK");
    NameAndNote("wallet", "my note");
    Digit(3);
    AnyKey();
    {
        // Room for the marker and part of the separator only, as on a nearly full disk.
        ScopedFileSizeLimit limit(old.size() + 40);
        EXPECT_TRUE(Run());
    }
    const int row = console.RowOf("Could Not Export File: Cannot write 'wallet.txt': File too large");
    ASSERT_NE(row, -1) << Dump();
    EXPECT_EQ(console.ForegroundAt(0, row), ConsoleColor::Red);
    // No success line appears after a failed append.
    EXPECT_EQ(console.RowOf("Mnemonic Seed Saved To wallet.txt"), -1);
    EXPECT_EQ(ReadFileBytes("wallet.txt"), old);
}

TEST_F(FailedExport, AReadOnlyFileIsNotReplaced) {
    const std::string old(100, 'o');
    WriteFileBytes("wallet.enc", old);
    ::chmod("wallet.enc", 0444);
    Passwords(kPassword, kPassword);
    NameAndNote("wallet", "my note");
    Digit(1);
    console.QueueText("Y");
    AnyKey();
    EXPECT_TRUE(Run());
    const int row = console.RowOf("Could Not Export File: Cannot replace 'wallet.enc': Permission denied");
    ASSERT_NE(row, -1) << Dump();
    EXPECT_EQ(console.ForegroundAt(0, row), ConsoleColor::Red);
    EXPECT_EQ(console.Row(row + 1), "Press Any Key To Go Back...");
    EXPECT_EQ(ReadFileBytes("wallet.enc"), old);
    // The mode is unchanged too: the file was neither replaced nor made writable.
    EXPECT_EQ(FileMode("wallet.enc"), 0444u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.enc"});
}

TEST_F(FailedExport, AReplaceInAFolderThatCannotBeWrittenNamesTheFolder) {
    const std::string old(100, 'o');
    std::filesystem::create_directory("locked");
    // The file exists before the folder is locked, so the overwrite question still comes and only
    // the replace fails.
    WriteFileBytes("locked/wallet.enc", old);
    ::chmod("locked", 0555);
    ScopedFilePermissionChecks permissionChecks;
    Passwords(kPassword, kPassword);
    NameAndNote("locked/wallet", "my note");
    Digit(1);
    console.QueueText("Y");
    AnyKey();
    EXPECT_TRUE(Run());
    // The folder's absolute name makes the line longer than a row: it is read across its rows.
    const int last = console.RowOf("Press Any Key To Go Back...") - 1;
    ASSERT_GT(last, 0) << Dump();
    int first = last;
    // Walks up from the row above the closing prompt to the row where the failure line starts.
    while (first > 0 && console.Row(first).rfind("Could Not Export File: ", 0) != 0) {
        --first;
    }
    std::string message;
    for (const std::string& row : console.Rows(first, last)) {
        message += row;
    }
    // The line breaks at spaces across rows and those spaces are lost when the rows are joined, so
    // spaces are erased from both sides before comparing.
    std::erase(message, ' ');
    std::string expected = "Could Not Export File: Cannot replace 'locked/wallet.enc': Permission denied to write in the "
                           "folder '" + (folder / "locked") + "'";
    std::erase(expected, ' ');
    EXPECT_EQ(message, expected) << Dump();
    EXPECT_EQ(console.ForegroundAt(0, first), ConsoleColor::Red);
    EXPECT_EQ(ReadFileBytes("locked/wallet.enc"), old);
}

TEST_F(FailedExport, ALinkToANamedPipeIsAskedAboutThenRefusedAndKept) {
    // A link that leads nowhere is an existing name too: the question comes before anything is written.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::filesystem::create_symlink("pipe", "wallet.enc");
    std::filesystem::create_symlink("nowhere", "dangling.enc");
    Passwords(kPassword, kPassword);
    NameAndNote("dangling", "my note");
    // The dangling name already counts as taken; "2" asks for a new name, and "wallet" is taken as
    // well.
    Digit(2);
    console.QueueLine("wallet");
    Digit(1);
    // Overwrite is confirmed, but the link leads to a pipe, so the replace is refused.
    console.QueueText("Y");
    AnyKey();
    EXPECT_TRUE(Run());
    EXPECT_EQ(RowsFrom("File Already Exists:", 1).front(), "File Already Exists:") << Dump();
    EXPECT_EQ(RowsFrom("Enter New Filename: wallet", 3),
              (std::vector<std::string>{"Enter New Filename: wallet", "", "File Already Exists:"}));
    const int row =
        console.RowOf("Could Not Export File: Cannot replace 'wallet.enc': Is a named pipe (FIFO), not a regular file");
    ASSERT_NE(row, -1) << Dump();
    EXPECT_EQ(console.ForegroundAt(0, row), ConsoleColor::Red);
    EXPECT_EQ(console.Row(row + 1), "Press Any Key To Go Back...");
    // The pipe is still a pipe and the folder holds the same three names, so neither the link nor
    // its target was replaced.
    EXPECT_TRUE(std::filesystem::is_fifo("pipe"));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"dangling.enc", "pipe", "wallet.enc"}));
}

}  // namespace
