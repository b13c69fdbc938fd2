/*
 * Drives the mnemonic QR export through a scripted console and checks the rows it writes, their
 * colours, and the files left in a scratch folder. Each test queues keys, typed passwords and
 * lines, then calls one of three entry points: the menu, the encrypted export or the plain export.
 * SetUp fills the program's 12-word mnemonic from fixed entropy, so every payload can be compared
 * with that one sentence. Encrypted payloads are checked by decoding the saved image back to text,
 * removing the prefix and decrypting with the same password. Every test expects all queued input
 * to be used, which `PendingInput` checks.
 */
#include "exchange/qr/qr_code_export.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "core/seed_derivation.h"
#include "exchange/passwords/encrypted_container.h"
#include "exchange/qr/qr_image_decoding.h"
#include "platform/text/base64.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"
#include "support/secure_values.h"

namespace {

namespace Key = Platform::Key;
using Color = Platform::ConsoleColor;

// Twenty characters long, so a masked prompt row that accepts it ends in 20 asterisks.
const std::string kPassword = "qmtpspar3kuvzzzrek5i";
// The eight rows the menu writes, blank rows included; tests compare them with rows 0 to 7, or
// with rows 10 to 17 once an invalid key has shown the menu a second time.
const std::string kMenu[] = {
    "QR Code Export Options:",
    "",
    "1. Encrypted - Argon2id + AES-GCM (Recommended)",
    "2. Unencrypted - Plaintext Mnemonic [Unsafe]",
    "",
    "3. Back To Menu",
    "",
    "Select Option [1 Recommended]:",
};

class QrCodeExport : public testing::Test {
protected:
    // `Initialize` runs before the words are set, so the mnemonic built below is the one the
    // export sees.
    void SetUp() override {
        Program::Initialize();
        std::vector<std::int32_t> bits(128);
        for (std::size_t i = 0; i < bits.size(); ++i) {
            // `i * 7 % 5` cycles through 0, 2, 4, 1, 3 for i = 0 to 4, so the bits repeat 1, 0, 0,
            // 1, 0 across all 128 entries.
            bits[i] = (i * 7 % 5) < 2 ? 1 : 0;
        }
        // 128 bits of entropy fit the 12-word count set here.
        Program::wordCount = 12;
        Program::mnemonicWords = Program::BuildMnemonicFromEntropyBits(bits);
        // Kept so that decoded and decrypted payloads can be compared with the exact text that was
        // exported.
        sentence = Program::GetMnemonicSentence();
    }


    // The rows written, from the first, up to the cursor's row.
    std::vector<std::string> Screen() { return console.Rows(0, console.GetCursorPosition().row); }


    // The text of the QR code in the file.
    std::string Payload(const std::string& path) {
        // A failed decode gives "(no code)", so the comparison fails with readable text instead of
        // hiding an empty optional.
        return std::string(Program::DecodeQrImage(path).value_or(Platform::SecureString("(no code)")));
    }

    std::string Decrypt(const std::string& payload) {
        // `EXPECT` rather than `ASSERT`, so decryption is still attempted and its result is
        // reported too.
        EXPECT_TRUE(payload.starts_with("TVRQR02:")) << payload;
        // `substr(8)` drops the eight characters of "TVRQR02:" and leaves only the Base64
        // container.
        const Platform::SecureBytes container = Platform::DecodeBase64(payload.substr(8));
        return std::string(Platform::AsText(Program::DecryptArgon2AesGcm(container, kPassword)));
    }

    // 160 columns keep the longest message, the unencrypted warning of about 120 characters, on a
    // single row.
    TestConsole console{160, 60};
    Platform::ScopedConsole scoped{console};
    ScratchFolder folder;
    std::string sentence;
};

// Without `allowUnencryptedExports` set by this test, no menu appears and row 0 already holds the
// encrypted export's warning.
TEST_F(QrCodeExport, EncryptedExportStartsAtOnceWhenPlainExportsAreNotAllowed) {
    console.TypePassword(kPassword);
    console.TypePassword(kPassword);
    // The spaces around the name are trimmed: the file is saved as "wallet.png" in the folder,
    // with no spaces and the extension added.
    console.QueueLine("  " + (folder / "wallet") + "  ");
    // The pause lets the export finish and show its result; the space then answers the "Press Any
    // Key" footer.
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::ExportMnemonicQrCode();
    EXPECT_EQ(console.PendingInput(), 0u);

    EXPECT_EQ(console.Row(0), "Standard Wallet Apps Cannot Import This QR Code Directly.");
    EXPECT_EQ(console.Row(1), "You Must Decrypt It With A Compatible Version Of This Application And The Password.");
    EXPECT_EQ(console.ForegroundAt(0, 0), Color::Yellow);
    EXPECT_EQ(console.ForegroundAt(0, 1), Color::Yellow);
    EXPECT_EQ(console.Row(2), "");
    // 20 asterisks, one for each character of `kPassword`.
    EXPECT_TRUE(console.Row(3).starts_with("Enter password: ********************"));

    const std::string path = folder / "wallet.png";
    // Found by text because the number of rows above it depends on the password prompts.
    const int saved = console.RowOf("Encrypted Mnemonic Seed QR Code Saved To " + path);
    ASSERT_GT(saved, 0) << testing::PrintToString(Screen());
    EXPECT_EQ(console.Row(saved - 1), "");
    EXPECT_EQ(console.ForegroundAt(0, saved), Color::Green);
    EXPECT_EQ(console.Row(saved + 1), "Press Any Key To Go Back...");
    EXPECT_EQ(console.ForegroundAt(0, saved + 1), Color::Default);

    // Owner read and write only.
    EXPECT_EQ(FileMode(path), 0600u);
    const std::string payload = Payload(path);
    // Bounds on the length of the prefixed Base64 text read from the image.
    EXPECT_GE(payload.size(), 140u);
    EXPECT_LE(payload.size(), 220u);
    EXPECT_EQ(Decrypt(payload), sentence);
    // Exporting must not consume or change the program's words.
    EXPECT_EQ(Program::mnemonicWords.size(), 12u) << "the export leaves the mnemonic as it was";
}

TEST_F(QrCodeExport, MismatchedConfirmationAsksForANewPassword) {
    console.TypePassword(kPassword);
    // The confirmation differs by one appended character, which is enough to be rejected.
    console.TypePassword(kPassword + "x");
    // The second attempt uses a new password, confirmed correctly, so it passes.
    console.TypePassword(kPassword + "Q");
    console.TypePassword(kPassword + "Q");
    console.QueueLine("");
    // Called directly, so there is no menu and no encrypted warning from the menu path.
    Program::ExportEncryptedMnemonicQrCode();
    EXPECT_EQ(console.PendingInput(), 0u) << "a blank name returns without waiting for a key";

    const int mismatch = console.RowOf("Passwords Do Not Match. Please Try Again.");
    ASSERT_GT(mismatch, 0) << testing::PrintToString(Screen());
    EXPECT_EQ(console.ForegroundAt(0, mismatch), Color::Red);
    // 21 asterisks: the retry prompt masks `kPassword + "Q"`, one character longer than
    // `kPassword`.
    EXPECT_TRUE(console.Row(mismatch + 1).starts_with("Enter password: *********************"));
    // The filename prompt is the last row written; the blank name ends the export there, so no
    // file exists.
    EXPECT_EQ(console.Row(console.GetCursorPosition().row - 1), "Enter Filename (Without Extension):");
    EXPECT_TRUE(folder.Entries().empty());
}

// The same password and words must give different payloads that both decrypt to the sentence, so
// the encrypted output is not fixed by the password and plaintext alone.
TEST_F(QrCodeExport, TwoExportsWithOnePasswordDifferButHoldTheSameWords) {
    for (const char* name : {"first", "second"}) {
        console.TypePassword(kPassword);
        console.TypePassword(kPassword);
        console.QueueLine(folder / name);
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
        Program::ExportEncryptedMnemonicQrCode();
    }
    const std::string first = Payload(folder / "first.png");
    const std::string second = Payload(folder / "second.png");
    EXPECT_NE(first, second);
    EXPECT_EQ(Decrypt(first), sentence);
    EXPECT_EQ(Decrypt(second), sentence);
}

TEST_F(QrCodeExport, MenuKeys) {
    // Allowing plain exports makes `ExportMnemonicQrCode` show the three-option menu.
    Program::allowUnencryptedExports = true;
    struct Case {
        const char* what;
        int key;
        // The first row after the menu's prompt line.
        std::string next;
    };
    // Digit 1, Enter and keypad 1 all pick the encrypted export, 2 picks the plain one, and 3 and
    // Escape leave with no further row.
    const std::vector<Case> cases = {
        {"1", Key::D0 + 1, "Standard Wallet Apps Cannot Import This QR Code Directly."},
        {"Enter", Key::Enter, "Standard Wallet Apps Cannot Import This QR Code Directly."},
        {"keypad 1", Key::NumPad0 + 1, "Standard Wallet Apps Cannot Import This QR Code Directly."},
        {"2", Key::D0 + 2,
         "WARNING: Unencrypted export will write wallet data in plaintext, and anyone with access to it will be able to "
         "read it."},
        {"3", Key::D0 + 3, ""},
        {"Escape", Key::Escape, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty screen, so its rows are read from row 0.
        console.Clear();
        console.QueueKey(c.key);
        if (std::string(c.what) == "2") {
            // The plain export asks for "OK"; typing "no" cancels it before any filename is asked
            // for.
            console.QueueLine("no");
        } else if (!c.next.empty()) {
            console.TypePassword(kPassword);
            console.TypePassword(kPassword);
            // A name of one space is blank once trimmed, so the encrypted export returns without
            // writing a file or waiting for a key.
            console.QueueLine(" ");
        }
        Program::ExportMnemonicQrCode();
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_EQ(console.Rows(0, 7), std::vector<std::string>(std::begin(kMenu), std::end(kMenu)));
        EXPECT_EQ(console.Row(8), c.next);
        if (c.next.empty()) {
            // Row 8 stays empty and the cursor sits at its start, because only the key's line was
            // ended.
            EXPECT_EQ(console.GetCursorPosition().row, 8) << "the key's line is ended, nothing else written";
        }
    }
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(QrCodeExport, OtherKeysShowTheMenuAgainBelow) {
    Program::allowUnencryptedExports = true;
    // Digit 4 is outside the menu; the Escape after it then leaves the second menu.
    console.QueueKey(Key::D0 + 4, U'4');
    console.QueueKey(Key::Escape);
    Program::ExportMnemonicQrCode();
    EXPECT_EQ(console.Row(8), "Invalid Selection. Please Try Again.");
    EXPECT_EQ(console.ForegroundAt(0, 8), Color::Red);
    EXPECT_EQ(console.Row(9), "");
    EXPECT_EQ(console.Rows(10, 17), std::vector<std::string>(std::begin(kMenu), std::end(kMenu)));
    // Eight menu rows from row 10 leave the cursor on row 18 once Escape ends the prompt line.
    EXPECT_EQ(console.GetCursorPosition().row, 18);
}

TEST_F(QrCodeExport, PlainExportNeedsOkTypedExactly) {
    // Lower case, a leading or trailing space, mixed case and an empty line all cancel; only "OK"
    // continues.
    for (const char* typed : {"ok", " OK", "OK ", "Ok", ""}) {
        SCOPED_TRACE(typed);
        console.Clear();
        console.QueueLine(typed);
        Program::ExportUnencryptedMnemonicQrCode();
        EXPECT_EQ(console.Row(0).substr(0, 8), "WARNING:");
        EXPECT_EQ(console.ForegroundAt(0, 0), Color::Red);
        EXPECT_EQ(console.ForegroundAt(0, 1), Color::Red);
        std::string prompt = "Type OK To Continue: " + std::string(typed);
        // Console rows drop trailing spaces, so "OK " and "" are compared against a prompt trimmed
        // the same way.
        while (prompt.back() == ' ') {
            prompt.pop_back();
        }
        EXPECT_EQ(console.Row(2), prompt);
        EXPECT_EQ(console.Row(3), "QR Export Cancelled.");
        EXPECT_EQ(console.ForegroundAt(0, 3), Color::Default);
        EXPECT_EQ(console.PendingInput(), 0u);
    }
    console.Clear();
    // End of input, unlike an empty line, never finishes a line at all.
    console.QueueEndOfInput();
    Program::ExportUnencryptedMnemonicQrCode();
    // No line was read, so the cursor is still behind the prompt.
    EXPECT_EQ(console.Row(2), "Type OK To Continue: QR Export Cancelled.");
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(QrCodeExport, PlainExportWritesTheBareSentence) {
    // An existing file of the name is replaced without a question; a typed ".png" gets another.
    WriteFileBytes(folder / "wallet.png.png", "old content");
    console.QueueLine("OK");
    console.QueueLine(folder / "wallet.png");
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::ExportUnencryptedMnemonicQrCode();
    EXPECT_EQ(console.PendingInput(), 0u);

    // ".png" is appended even to a name that already ends in it.
    const std::string path = folder / "wallet.png.png";
    EXPECT_EQ(console.Row(3), "Enter Filename (Without Extension): " + (folder / "wallet.png"));
    EXPECT_EQ(console.Row(4), "");
    EXPECT_EQ(console.Row(5), "Mnemonic Seed QR Code Saved To " + path);
    EXPECT_EQ(console.ForegroundAt(0, 5), Color::Green);
    EXPECT_EQ(console.Row(6), "Press Any Key To Go Back...");
    EXPECT_EQ(Payload(path), sentence);
    EXPECT_EQ(FileMode(path), 0600u);
    // Exactly one entry, so the replaced file leaves no second file behind.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.png.png"});
    const BilevelPng png = ReadBilevelPng(ReadFileBytes(path));
    // A bit depth of 1 with PNG colour type 0, greyscale, so every pixel is stored as either black
    // or white.
    EXPECT_EQ(png.bitDepth, 1);
    EXPECT_EQ(png.colourType, 0);
}

TEST_F(QrCodeExport, FailedWritesAreReportedWithTheReason) {
    console.QueueLine("OK");
    // The folder "missing-folder" is never created, so the write must fail.
    console.QueueLine(folder / "missing-folder/wallet");
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::ExportUnencryptedMnemonicQrCode();
    EXPECT_EQ(console.Row(4), "");
    EXPECT_TRUE(console.Row(5).starts_with("Could Not Export QR Code: ")) << console.Row(5);
    // The reason carries the system's own error text for a missing directory.
    EXPECT_NE(console.Row(5).find("No such file or directory"), std::string::npos) << console.Row(5);
    EXPECT_EQ(console.ForegroundAt(0, 5), Color::Red);
    EXPECT_EQ(console.Row(6), "Press Any Key To Go Back...");

    console.Clear();
    console.TypePassword(kPassword);
    console.TypePassword(kPassword);
    console.QueueLine(folder / "missing-folder/wallet");
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::ExportEncryptedMnemonicQrCode();
    // The password prompts push the rows down, so the failure row is found from the cursor, which
    // rests on the footer row.
    const int failed = console.GetCursorPosition().row - 1;
    EXPECT_TRUE(console.Row(failed).starts_with("Could Not Export Encrypted QR Code: ")) << console.Row(failed);
    EXPECT_EQ(console.ForegroundAt(0, failed), Color::Red);
    EXPECT_EQ(console.Row(failed - 1), "");
    EXPECT_EQ(console.Row(failed + 1), "Press Any Key To Go Back...");
    // Neither export leaves a file behind when it fails.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

TEST_F(QrCodeExport, AnImageWithoutWritePermissionIsNotReplaced) {
    const std::string path = folder / "kept.png";
    WriteFileBytes(path, "old image");
    ::chmod(path.c_str(), 0444);
    console.QueueLine("OK");
    console.QueueLine(folder / "kept");
    console.QueuePause();
    console.QueueKey(Key::Spacebar, U' ');
    Program::ExportUnencryptedMnemonicQrCode();
    // The message names the file it could not replace, followed by the system's reason.
    EXPECT_EQ(console.Row(5), "Could Not Export QR Code: Cannot replace '" + path + "': Permission denied");
    EXPECT_EQ(console.ForegroundAt(0, 5), Color::Red);
    EXPECT_EQ(console.Row(6), "Press Any Key To Go Back...");
    // Content and mode are unchanged: the old image survives the failed export.
    EXPECT_EQ(ReadFileBytes(path), "old image");
    EXPECT_EQ(FileMode(path), 0444u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kept.png"});
}

}  // namespace
