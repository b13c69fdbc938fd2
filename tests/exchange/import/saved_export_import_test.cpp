/*
 * Drives ImportSavedFile through a scripted TestConsole. Each test writes a file into a scratch
 * folder, either plain or sealed by EncryptAES under kPassword. It then queues every password and
 * key the screens will read, runs the import, and compares the rows and colours left on the
 * console. Import also asserts that every queued key was used, so a script with a key too many or
 * too few fails even when the rows match. The fixture builds the folder first, then the 160 by 30
 * console, then the ScopedConsole that ties the program's console to it for the test's lifetime.
 */
#include "exchange/import/saved_export_import.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/passwords/encrypted_container.h"
#include "exchange/import/imported_content_display.h"
#include "platform/memory/secure_containers.h"
#include "support/export_text_fixture.h"
#include "support/prompt_texts.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"

namespace {

using namespace ExportTextFixture;
using Platform::ConsoleColor;
namespace Key = Platform::Key;

// The only password that opens files made by Encrypted; tests type it to reach the content, or to
// show that a failure comes from the file rather than the password.
const std::string kPassword = "correct horse battery staple";
// Rows as the screen shows them, without the prompts' trailing space.
const std::string kRetry = "Press Enter To Try Again, Or ESC To Go Back:";
const std::string kPasswordPrompt = "Enter password:";
// Shown in red both for a password that fails and for a container that opens to no recognized
// export or is too short to open, so the screen never tells these cases apart.
const std::string kWrong = "Wrong Password Or Damaged Encrypted File.";
const std::string kChecksum = "Decrypted File Contains An Invalid BIP-39 Mnemonic Checksum.";
const std::string kEmpty = "Password Cannot Be Empty. Please Try Again.";

// The password row echoes one asterisk per character typed, and every test password is ASCII: two
// spaces give "**".
std::string Stars(const std::string& password) { return std::string(password.size(), '*'); }

class ImportSavedFile : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Seals the text under kPassword and stores the container's bytes unchanged, so the file
    // starts with the magic and is taken for an encrypted export.
    std::string Encrypted(const std::string& name, const std::string& text) {
        const Platform::SecureBytes container = Program::EncryptAES(Platform::BytesOf(text), kPassword);
        return Write(name, std::string(Platform::AsText(container)));
    }


    void Import(const std::string& path) {
        Program::ImportFile file(path);
        Program::ImportSavedFile(file);
        EXPECT_EQ(console.PendingInput(), 0u) << "every queued key is used, and no more";
    }

    // Writes the file into the scratch folder and returns its path.
    std::string Write(const std::string& name, const std::string& content) {
        WriteFileBytes(dir / name, content);
        return dir / name;
    }

    ScratchFolder dir;
    TestConsole console{160, 30};
    Platform::ScopedConsole scoped{console};
};

// Neither the line written before the import nor the password prompt is left on row 0: the content
// is drawn from the top, and Spacebar after the pause leaves the footer on row 9.
TEST_F(ImportSavedFile, OpensAnEncryptedExportWithItsPassword) {
    const std::string path = Encrypted("wallet.enc", MnemonicExport(kValid12));
    console.WriteLine("path prompt");
    console.TypePassword(kPassword);
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Import(path);
    EXPECT_EQ(console.Rows(0, 3), (std::vector<std::string>{"Date: 03/14/2024 09:26:53", "Note:", "", "Mnemonic Seed"}));
    EXPECT_EQ(console.Row(9), "Press any key to return to menu...");
}

TEST_F(ImportSavedFile, WrongPasswordsOfferARetry) {
    const std::string path = Encrypted("wallet.enc", MnemonicExport(kValid24));
    console.TypePassword("wrong password");
    console.QueuePause();
    console.QueueText("ax");  // ignored at the retry prompt
    console.QueueKey(Key::Tab, U'\t');
    console.QueueKey(Key::Enter, U'\r');
    // Two spaces are not an empty password, so they are tried and fail like any other; at the
    // second retry prompt Spacebar is ignored and Escape goes back.
    console.TypePassword("  ");
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    console.QueueKey(Key::Escape, U'\x1b');
    Import(path);
    EXPECT_EQ(console.Rows(0, 6), (std::vector<std::string>{"Enter password: " + Stars("wrong password"), kWrong,
                                                            kRetry, "Enter password: **", kWrong, kRetry, ""}));
    EXPECT_EQ(console.ForegroundAt(0, 1), ConsoleColor::Red);
    EXPECT_EQ(console.ForegroundAt(0, 2), ConsoleColor::Default);
    EXPECT_EQ(console.GetCursorPosition().row, 6) << "Escape ends the line and returns without a footer";

    // A second run on the same file: Enter after a failure retries, an empty entry is refused
    // without a retry prompt, and the next password opens the file.
    console.Clear();
    console.TypePassword("another wrong one");
    console.QueuePause();
    console.QueueKey(Key::Enter, U'\r');
    console.TypePassword("");
    console.TypePassword(kPassword);
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Import(path);
    EXPECT_EQ(console.Row(3), "Mnemonic Seed") << "the right password after a failed one opens the file";
}

TEST_F(ImportSavedFile, EmptyPasswordsAreNeverTried) {
    const std::string path = Encrypted("wallet.enc", MnemonicExport(kValid12));
    // Empty entries show kEmpty and ask again at once, with no retry prompt and no key needed, so
    // only the third entry "x" is tried; its failure waits at the retry prompt, where Escape ends
    // the import.
    console.TypePassword("");
    console.TypePassword("");
    console.TypePassword("x");
    console.QueuePause();
    console.QueueKey(Key::Escape, U'\x1b');
    Import(path);
    EXPECT_EQ(console.Rows(0, 5), (std::vector<std::string>{kPasswordPrompt, kEmpty, kPasswordPrompt, kEmpty,
                                                            "Enter password: *", kWrong}));
    EXPECT_EQ(console.ForegroundAt(0, 1), ConsoleColor::Red);
}

TEST_F(ImportSavedFile, ContentThatIsNoExportIsAnsweredLikeAWrongPassword) {
    std::string noNote = MnemonicExport(kValid12);
    // Changing "Note:" to "Memo:" leaves the rest of the export intact, but plaintext recognition
    // refuses the result, as the refusal test below shows for the same text.
    noNote.replace(noNote.find("Note:"), 5, "Memo:");
    // 8 magic bytes plus 43 make 51, one byte below the 52 that even an empty plaintext seals to,
    // so no password opens this container.
    const std::string shortContainer = Write("short.enc", std::string("TVRARG02") + std::string(43, '\x01'));
    // Both files get the wrong-password answer twice: Enter retries, the second attempt fails too,
    // and Escape goes back.
    for (const std::string& path : {Encrypted("no-note.enc", noNote), shortContainer}) {
        console.Clear();
        console.TypePassword(kPassword);
        console.QueuePause();
        console.QueueKey(Key::Enter, U'\r');
        console.TypePassword(kPassword);
        console.QueuePause();
        console.QueueKey(Key::Escape, U'\x1b');
        Import(path);
        EXPECT_EQ(console.Rows(0, 5), (std::vector<std::string>{"Enter password: " + Stars(kPassword), kWrong, kRetry,
                                                                "Enter password: " + Stars(kPassword), kWrong, kRetry}))
            << path;
    }
}

TEST_F(ImportSavedFile, AnInvalidChecksumEndsTheImport) {
    Export twoSections;
    twoSections.words = kValid24;
    // A valid 24-word export followed by a second mnemonic section of 13 words.
    const std::string bad = Text(twoSections) + "Mnemonic Seed\r\n\r\n" + WordRows(Repeat("abandon", 13, "about"));
    // A checksum failure is final: after one password come kChecksum in red and the return footer,
    // with no retry prompt; Enter answers the footer.
    for (const std::string& path : {Encrypted("bad.enc", MnemonicExport(kBadChecksum12)), Encrypted("13.enc", bad)}) {
        console.Clear();
        console.TypePassword(kPassword);
        console.QueuePause();
        console.QueueKey(Key::Enter, U'\r');
        Import(path);
        EXPECT_EQ(console.Rows(0, 3),
                  (std::vector<std::string>{"Enter password: " + Stars(kPassword), kChecksum, kReturnToMenuFooter, ""}))
            << path;
        EXPECT_EQ(console.ForegroundAt(0, 1), ConsoleColor::Red);
        EXPECT_EQ(console.ForegroundAt(0, 2), ConsoleColor::Default);
    }
}

TEST_F(ImportSavedFile, PlaintextExportsAreShownWithoutAChecksumTest) {
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Import(Write("bad.txt", MnemonicExport(kBadChecksum12)));
    EXPECT_EQ(console.Rows(3, 7), Concat({{"Mnemonic Seed", ""}, GridRows(kBadChecksum12), {""}}));

    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    // Thirteen words run down to row 7, where "13. about" is green; row 10 holds the footer.
    Import(Write("thirteen.txt", MnemonicExport(Repeat("abandon", 13, "about"))));
    EXPECT_EQ(console.Rows(7, 10), (std::vector<std::string>{"13. about", "", "", "Press any key to return to menu..."}));
    EXPECT_EQ(console.ForegroundAt(0, 7), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(80, 6), ConsoleColor::Default);
    const std::string bom = "\xEF\xBB\xBF";
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Import(Write("bom.txt", bom + MnemonicExport(kValid12)));
    EXPECT_EQ(console.Rows(0, 2), (std::vector<std::string>{"Note:", "", "Mnemonic Seed"}))
        << "the byte-order mark stays in the text, so the first line is no date line";
}

TEST_F(ImportSavedFile, RefusesWhatIsNeitherEncryptedNorAnExportText) {
    const std::string unsupported =
        "Unsupported File Format. Only TVRARG02 Argon2id + AES-GCM encrypted exports or recognized plaintext "
        "exports are supported.";
    std::string noNote = MnemonicExport(kValid12);
    noNote.replace(noNote.find("Note:"), 5, "Memo:");
    // None of these is taken as encrypted, so no password is asked. The empty file and the 7 bytes
    // are shorter than the magic, and the third differs in the magic's last byte. That third one
    // and the rest also fail plaintext recognition, leaving the red refusal on row 0.
    for (const std::string& content : {std::string(), std::string("TVRARG0"), std::string("TVRARG03") + noNote, noNote,
                                       std::string("\xFF\xFE garbage")}) {
        console.Clear();
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
        Import(Write("other.txt", content));
        EXPECT_EQ(console.Rows(0, 2), (std::vector<std::string>{unsupported, kReturnToMenuFooter, ""}));
        EXPECT_EQ(console.ForegroundAt(0, 0), ConsoleColor::Red);
    }
}

TEST_F(ImportSavedFile, PlaintextExportsAreReadAsAStreamOfAnyLineLength) {
    // A line of several MiB inside the mnemonic section, and the note only after it: the note is
    // still found, the long line is no word, and the screen is the one the text in memory gives.
    const std::string longLine(3 << 20, 'x');
    const std::string text = "Date: 03/14/2024 09:26:53\nMnemonic Seed\n" + WordRows(kValid12) + "\n" + longLine +
                             " abandon\nNote: after the long line\n";
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Import(Write("long-line.txt", text));
    const std::vector<std::string> shown = console.Rows(0, 9);
    EXPECT_EQ(shown[0], "Date: 03/14/2024 09:26:53");
    EXPECT_EQ(shown[1], "Note: after the long line");
    EXPECT_EQ(shown[3], "Mnemonic Seed");

    console.Clear();
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::DisplayImportedContent(text);
    EXPECT_EQ(console.Rows(0, 9), shown);

    // Without the note after it, the same file is refused.
    console.Clear();
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    // Cutting the text before "Note:" keeps the date and the words but drops the note, and the
    // format check then refuses the file.
    Import(Write("no-note.txt", text.substr(0, text.find("Note:"))));
    EXPECT_EQ(console.Row(0).substr(0, 24), "Unsupported File Format.");
}

TEST_F(ImportSavedFile, ReportsReadErrors) {
    // An encrypted export holds a few KB; one of more than 64 MiB is refused before it is read.
    const std::string huge = Write("huge.enc", "TVRARG02");
    // 64 << 20 is 67,108,864 bytes, and truncate pads the 8-byte file with zero bytes. The first
    // size is read in full and then fails like a wrong password; one byte more is refused before
    // any password is asked.
    for (const off_t size : {off_t{64 << 20}, off_t{(64 << 20) + 1}}) {
        console.Clear();
        ASSERT_EQ(::truncate(huge.c_str(), size), 0);
        if (size == off_t{64 << 20}) {
            console.TypePassword(kPassword);
            console.QueuePause();
            console.QueueKey(Key::Escape, U'\x1b');
            Import(huge);
            EXPECT_EQ(console.Row(1), kWrong) << "64 MiB are still read and tried";
            continue;
        }
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
        Import(huge);
        EXPECT_EQ(console.Rows(0, 1),
                  (std::vector<std::string>{"Could Not Read File: The encrypted file is too large: an encrypted "
                                            "export holds a few KB, and files of more than 64 MiB are not opened.",
                                            kReturnToMenuFooter}));
        EXPECT_EQ(console.ForegroundAt(0, 0), ConsoleColor::Red);
    }
}

}  // namespace
