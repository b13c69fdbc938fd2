#include "exchange/import/import_menu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/files/import_file.h"
#include "support/export_text_fixture.h"
#include "support/prompt_texts.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;

const std::string kPrompt = "Enter The Path To Exported File Or QR Code: ";
const std::string kUnsupported =
    "Unsupported File Format. Only TVRARG02 Argon2id + AES-GCM encrypted exports or recognized plaintext exports "
    "are supported.";

class ImportMenu : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Types the line at the path prompt and runs the menu; `keys` keys are queued after it, typed
    // once the result is shown.
    void Run(const std::string& typed, int keys = 0) {
        console.QueueLine(typed);
        if (keys > 0) {
            console.QueuePause();
        }
        for (int i = 0; i < keys; ++i) {
            console.QueueKey(Platform::Key::Spacebar, U' ');
        }
        Program::ShowImportMenu();
        EXPECT_EQ(console.PendingInput(), 0u) << "every queued key is used, and no more";
    }

    // The rows of the title block and the prompt with the typed line.
    std::vector<std::string> Header(const std::string& typed) {
        const std::string rule(25, '-');
        return {rule, "  Decrypt Exported File", rule, "", kPrompt + typed};
    }

    // Writes the file into the scratch folder and returns its path.
    std::string Write(const std::string& name, const std::string& content) {
        WriteFileBytes(dir / name, content);
        return dir / name;
    }

    ScratchFolder dir;
    std::string exportText = ExportTextFixture::MnemonicExport(ExportTextFixture::kValid12);
    // Wide enough for the unsupported-format line on one row.
    TestConsole console{160, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(ImportMenu, BlankPathsReturnAtOnce) {
    for (const char* typed : {"", "   ", "\"\"", "\"   \"", "  \"\"  "}) {
        console.WriteLine("main menu left over");
        Run(typed);
        EXPECT_EQ(console.Rows(0, 5), (std::vector<std::string>{
                                          std::string(25, '-'), "  Decrypt Exported File", std::string(25, '-'), "",
                                          (kPrompt + typed).substr(0, (kPrompt + typed).find_last_not_of(' ') + 1),
                                          ""}))
            << "[" << typed << "]";
    }
    console.QueueEndOfInput();
    Program::ShowImportMenu();
    EXPECT_EQ(console.Row(5), "") << "no line at all counts as an empty one";
    EXPECT_EQ(console.PendingInput(), 0u);
}

TEST_F(ImportMenu, MissingFilesAndDirectoriesDoNotExist) {
    for (const std::string& path : {(dir.Path() / "missing.enc").string(), dir.Path().string()}) {
        Run(path, 1);
        std::vector<std::string> expected = Header(path);
        expected.push_back("File Does Not Exist.");
        expected.push_back(kReturnToMenuFooter);
        EXPECT_EQ(console.Rows(0, 6), expected);
        EXPECT_EQ(console.ForegroundAt(0, 5), ConsoleColor::Red);
        EXPECT_EQ(console.ForegroundAt(0, 6), ConsoleColor::Default);
    }
}

TEST_F(ImportMenu, FailedReadsShowTheSystemsReason) {
    Run("/proc/self/mem", 1);
    EXPECT_EQ(console.Rows(5, 6), (std::vector<std::string>{"Could Not Read File: Input/output error", kReturnToMenuFooter}));
    EXPECT_EQ(console.ForegroundAt(0, 5), ConsoleColor::Red);
    EXPECT_EQ(console.ForegroundAt(25, 5), ConsoleColor::Red);

    // A named pipe with no writer and a device of endless bytes are refused at once.
    const std::string pipe = (dir.Path() / "pipe.enc").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        Run(path, 1);
        EXPECT_EQ(console.Rows(5, 6), (std::vector<std::string>{"Could Not Read File: Not a regular file.", kReturnToMenuFooter}))
            << path;
    }

    const std::string huge = Write("huge.enc", "");
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(Program::kMaxImportFileSize)), 0);
    Run(huge, 1);
    EXPECT_EQ(console.Rows(5, 6),
              (std::vector<std::string>{
                  "Could Not Read File: The file is too large: files of 2 GiB or more cannot be read.", kReturnToMenuFooter}));
}

TEST_F(ImportMenu, QuotedPathsOpen) {
    const std::string path = Write("my export.txt", exportText);
    for (const std::string& typed : {"\"" + path + "\"", "   \"" + path + "\"  ", path + "\"", "\"" + path}) {
        Run(typed, 1);
        EXPECT_EQ(console.Row(0), "Date: 03/14/2024 09:26:53") << typed;
    }
}

// A file name is bytes: one that is no UTF-8 is typed byte by byte, echoed as U+FFFD, and opens.
TEST_F(ImportMenu, PathsWithBytesThatAreNoUtf8Open) {
    for (const std::string name : {"caf\xe9.txt", "\xff\xfe", "n\xc2\x9bx", "a\xe2\x82"}) {
        const std::string path = Write(name, exportText);
        console.QueueInput(path + "\r");
        console.QueuePause();
        console.QueueKey(Platform::Key::Spacebar, U' ');
        Program::ShowImportMenu();
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_EQ(console.Row(0), "Date: 03/14/2024 09:26:53") << "the file was opened and shown";
    }
    // The echo, before the file is shown.
    console.Clear();
    console.QueueInput(dir / "missing\xe9" + "\r");
    console.QueuePause();
    console.QueueKey(Platform::Key::Spacebar, U' ');
    Program::ShowImportMenu();
    EXPECT_EQ(console.Rows(4, 5), (std::vector<std::string>{kPrompt + dir / "missing\uFFFD", "File Does Not Exist."}));
}

// A long path typed across a resize to 100 columns and back: a character typed then, and the
// Backspaces after it, edit the path at its end, on screen as in the line that is opened.
TEST_F(ImportMenu, APathTypedAcrossAResizeIsShownAsItIsOpened) {
    const std::string path = Write("wallet-backup-2026-december-copy-for-the-safe.enc", exportText);
    ASSERT_GT(kPrompt.size() + path.size(), 100u) << "the path wraps at 100 columns";
    const auto type = [&] {
        console.QueueText(path);
        console.QueueResize(100, 30);
        console.QueueResize(160, 30);
        console.QueueText("X");
        console.QueueKey(Platform::Key::Backspace, U'\b');
        console.QueueKey(Platform::Key::Backspace, U'\b');
    };
    type();
    EXPECT_THROW(Program::ShowImportMenu(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(4, 5), (std::vector<std::string>{kPrompt + path.substr(0, path.size() - 1), ""}));

    console.Clear();
    type();
    console.QueueInput("c\r");
    console.QueuePause();
    console.QueueKey(Platform::Key::Spacebar, U' ');
    Program::ShowImportMenu();
    EXPECT_EQ(console.Row(0), "Date: 03/14/2024 09:26:53") << "the file was opened and shown";
    EXPECT_EQ(console.PendingInput(), 0u);
}

TEST_F(ImportMenu, TheContentDecidesWhereAFileGoes) {
    // An image signature goes to the QR code import, whatever the name says.
    for (const std::string& content : {std::string("BM\0\0", 4), std::string("\x89PNG\r\n\x1A\n", 8),
                                      std::string("\xFF\xD8\xFF\xE0", 4), std::string("GIF89a")}) {
        const std::string path = Write("image.enc", content);
        Run(path, 1);
        EXPECT_EQ(console.Rows(0, 4), Header(path));
        EXPECT_TRUE(console.Row(5).starts_with("Could Not Read QR Code: ")) << "the QR code import got the file";
        EXPECT_EQ(console.Row(6), kReturnToMenuFooter);
    }
    // Anything else goes to the saved-export import.
    for (const std::string& content : {std::string(""), std::string("BM"), std::string("\x89PNG\r\n\x1A", 7),
                                      std::string("GIF89"), std::string("TVRARG0")}) {
        const std::string path = Write("not-an-image.png", content);
        Run(path, 1);
        EXPECT_EQ(console.Rows(5, 6), (std::vector<std::string>{kUnsupported, kReturnToMenuFooter})) << content;
    }
    Run(Write("export.png", exportText), 1);
    EXPECT_EQ(console.Row(0), "Date: 03/14/2024 09:26:53");
}

}  // namespace
