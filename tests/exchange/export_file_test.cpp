/*
 * Tests the file layer under exports: WriteExportFile replaces a file's content,
 * AppendToExportFile adds to it, and ExportFileExists checks for one, all inside a scratch folder.
 * New and replaced files must end up with mode 0600 whatever the umask or the old mode was.
 * Replacing must leave no temporary file behind, and a failed replace must keep the old bytes.
 * Failures raise Program::IoError, whose message quotes the path and gives the system's reason.
 */
#include "exchange/export_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "platform/errors.h"
#include "support/file_faults.h"
#include "support/scratch_folder.h"

namespace {

// Views the string's bytes without copying them, so the span is valid only while the string lives.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class ExportFile : public testing::Test {
protected:
    ScratchFolder folder;
};

TEST_F(ExportFile, NewFilesAreOwnerOnlyWhateverTheUmask) {
    // With umask 0 nothing is masked, so a 0600 result shows that the writer limits the mode
    // itself.
    const mode_t previous = ::umask(0);
    Program::WriteExportFile(folder / "written.enc", Bytes("sealed"));
    Program::AppendToExportFile(folder / "appended.txt", Bytes("plain"));
    ::umask(previous);

    EXPECT_EQ(ReadFileBytes(folder / "written.enc"), "sealed");
    EXPECT_EQ(ReadFileBytes(folder / "appended.txt"), "plain");
    EXPECT_EQ(FileMode(folder / "written.enc"), 0600u);
    EXPECT_EQ(FileMode(folder / "appended.txt"), 0600u);
}

TEST_F(ExportFile, ReplacingLeavesOnlyTheNewContent) {
    WriteFileBytes(folder / "old.txt", "a much longer old content than the new one");
    ::chmod((folder / "old.txt").c_str(), 0644);
    Program::WriteExportFile(folder / "old.txt", Bytes("new"));
    EXPECT_EQ(ReadFileBytes(folder / "old.txt"), "new");
    EXPECT_EQ(FileMode(folder / "old.txt"), 0600u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.txt"}) << "no temporary file is left";
}

TEST_F(ExportFile, AppendingKeepsTheOldBytes) {
    WriteFileBytes(folder / "log.txt", "first\r\n");
    Program::AppendToExportFile(folder / "log.txt", Bytes("second\n"));
    EXPECT_EQ(ReadFileBytes(folder / "log.txt"), "first\r\nsecond\n");
}

TEST_F(ExportFile, AFailedReplaceLeavesTheOldFileByteIdentical) {
    const std::string old = "Date: 01/02/2023 04:05:06\r\nNote: keep me\r\n";
    WriteFileBytes(folder / "wallet.txt", old);
    {
        // The new content is larger than any file may grow: the write fails as on a full disk,
        // after the temporary file was created.
        ScopedFileSizeLimit limit(16);
        EXPECT_THROW(Program::WriteExportFile(folder / "wallet.txt", Bytes(std::string(4096, 'x'))),
                     Program::IoError);
    }
    // The target still holds its old bytes, so it was not truncated before the new content was
    // complete.
    EXPECT_EQ(ReadFileBytes(folder / "wallet.txt"), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.txt"}) << "the temporary file is removed";
}

TEST_F(ExportFile, FailuresNameThePathAndTheReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    std::filesystem::create_directory(folder.Path() / "locked");
    std::filesystem::create_directory(folder.Path() / "taken.enc");
    ::chmod((folder / "locked").c_str(), 0555);
    const Case cases[] = {
        {folder / "missing/name.enc", "No such file or directory"},
        {folder / "locked/name.enc", "Permission denied"},
        {folder / "taken.enc", "Is a directory"},
    };
    ScopedFilePermissionChecks permissionChecks;
    for (const Case& c : cases) {
        // Both write modes must throw for every path; ADD_FAILURE is reached only if a call
        // returns normally.
        for (bool append : {false, true}) {
            try {
                if (append) {
                    Program::AppendToExportFile(c.path, Bytes("x"));
                } else {
                    Program::WriteExportFile(c.path, Bytes("x"));
                }
                ADD_FAILURE() << c.path << " was written";
            } catch (const Program::IoError& error) {
                const std::string message = error.what();
                // The path must appear between single quotes, followed somewhere by the system's
                // reason text.
                EXPECT_NE(message.find("'" + c.path + "'"), std::string::npos) << message;
                EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            }
        }
    }
    // The failed writes left nothing, not even a temporary file, in the read-only folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "locked"));
}

TEST_F(ExportFile, ExistenceMeansAFileNotAFolder) {
    WriteFileBytes(folder / "there.enc", "");
    std::filesystem::create_directory(folder.Path() / "folder.enc");
    // A folder with a matching name does not count as an existing export.
    EXPECT_TRUE(Program::ExportFileExists(folder / "there.enc"));
    EXPECT_FALSE(Program::ExportFileExists(folder / "folder.enc"));
    EXPECT_FALSE(Program::ExportFileExists(folder / "nothing.enc"));
}

}  // namespace
