/*
 * Checks what Platform::ReplaceFile and Platform::AppendToFile leave in a scratch folder. New and
 * replaced files end owner-only (0600), a replace leaves no temporary name, and a failed replace
 * or append keeps the old bytes. A symbolic link is written through, not replaced, and refusals
 * throw Program::IoError naming the path and the reason. Faults come from ScopedFileSizeLimit,
 * which caps how large a written file may grow, and ScopedFilePermissionChecks, which applies the
 * checks an ordinary user gets; both end with their scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/errors.h"
#include "platform/files/file_append.h"
#include "platform/files/file_replace.h"
#include "support/file_faults.h"
#include "support/scratch_folder.h"

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FileWriting : public testing::Test {
protected:
    // Each test gets a fresh folder, so Entries() shows only what that test left.
    ScratchFolder folder;
};

TEST_F(FileWriting, NewFilesAreOwnerOnlyWhateverTheUmask) {
    // With umask 0 nothing masks a requested mode, so the 0600 seen afterwards is chosen by the
    // two functions themselves. The old mask is restored for later tests.
    const mode_t previous = ::umask(0);
    Platform::ReplaceFile(folder / "written.enc", Bytes("sealed"));
    Platform::AppendToFile(folder / "appended.txt", Bytes("plain"));
    ::umask(previous);

    EXPECT_EQ(ReadFileBytes(folder / "written.enc"), "sealed");
    EXPECT_EQ(ReadFileBytes(folder / "appended.txt"), "plain");
    EXPECT_EQ(FileMode(folder / "written.enc"), 0600u);
    EXPECT_EQ(FileMode(folder / "appended.txt"), 0600u);
}

TEST_F(FileWriting, ReplacingLeavesOnlyTheNewContent) {
    // The old content is longer than "new", so a rewrite without truncation would leave its tail.
    // The starting mode 0644 shows the mode is reset to 0600.
    WriteFileBytes(folder / "old.txt", "a much longer old content than the new one");
    ::chmod((folder / "old.txt").c_str(), 0644);
    Platform::ReplaceFile(folder / "old.txt", Bytes("new"));
    EXPECT_EQ(ReadFileBytes(folder / "old.txt"), "new");
    EXPECT_EQ(FileMode(folder / "old.txt"), 0600u);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"old.txt"}) << "no temporary file is left";
}

TEST_F(FileWriting, AppendingKeepsTheOldBytes) {
    WriteFileBytes(folder / "log.txt", "first\r\n");
    Platform::AppendToFile(folder / "log.txt", Bytes("second\n"));
    EXPECT_EQ(ReadFileBytes(folder / "log.txt"), "first\r\nsecond\n");
}

TEST_F(FileWriting, AFailedReplaceLeavesTheOldFileByteIdentical) {
    const std::string old = "Date: 01/02/2023 04:05:06\r\nNote: keep me\r\n";
    WriteFileBytes(folder / "wallet.txt", old);
    {
        // The new content is larger than any file may grow: the write fails as on a full disk,
        // after the temporary file was created.
        ScopedFileSizeLimit limit(16);
        EXPECT_THROW(Platform::ReplaceFile(folder / "wallet.txt", Bytes(std::string(4096, 'x'))),
                     Program::IoError);
    }
    EXPECT_EQ(ReadFileBytes(folder / "wallet.txt"), old);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"wallet.txt"}) << "the temporary file is removed";
}

TEST_F(FileWriting, AFailedAppendLeavesTheFileAsItWas) {
    const std::string old = "Date: 01/02/2023 04:05:06\r\nNote: keep me\r\n";
    WriteFileBytes(folder / "wallet.txt", old);
    ::chmod((folder / "wallet.txt").c_str(), 0644);
    {
        // Room for part of the new bytes only, as on a full disk: the first write succeeds in
        // part, the next one fails.
        ScopedFileSizeLimit limit(old.size() + 10);
        EXPECT_THROW(Platform::AppendToFile(folder / "wallet.txt", Bytes(std::string(4096, 'x'))),
                     Program::IoError);
    }
    EXPECT_EQ(ReadFileBytes(folder / "wallet.txt"), old);
    EXPECT_EQ(FileMode(folder / "wallet.txt"), 0644u);

    Platform::AppendToFile(folder / "wallet.txt", Bytes("more"));
    EXPECT_EQ(ReadFileBytes(folder / "wallet.txt"), old + "more");
    EXPECT_EQ(FileMode(folder / "wallet.txt"), 0600u) << "a file that receives a mnemonic is its owner's alone";
}

TEST_F(FileWriting, ReplacingALinkWritesTheFileItPointsTo) {
    struct Case {
        std::string description;
        std::string link;
        std::string linkText;
        std::string target;
    };
    std::filesystem::create_directories(folder.Path() / "vault/deeper");
    const Case cases[] = {
        {"absolute", "absolute.enc", folder / "vault/absolute.enc", "vault/absolute.enc"},
        {"relative to the link's folder", "relative.enc", "vault/relative.enc", "vault/relative.enc"},
        {"a link to a link", "chain.enc", "vault/deeper/../chain-step.enc", "vault/chain.enc"},
        {"to a file that does not exist yet", "dangling.enc", "vault/new.enc", "vault/new.enc"},
    };
    // Made before the loop because the "a link to a link" case needs this second step to exist.
    std::filesystem::create_symlink("chain.enc", folder.Path() / "vault/chain-step.enc");
    for (const Case& c : cases) {
        // The dangling case needs no target, so ReplaceFile must create vault/new.enc through the
        // link.
        if (c.description != "to a file that does not exist yet") {
            WriteFileBytes(folder / c.target, "old content");
        }
        std::filesystem::create_symlink(c.linkText, folder.Path() / c.link);
        Platform::ReplaceFile(folder / c.link, Bytes("new content"));
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / c.link)) << c.description;
        // The link keeps its exact text, absolute or relative, so it is not replaced by a file or
        // a resolved path.
        EXPECT_EQ(std::filesystem::read_symlink(folder.Path() / c.link), c.linkText) << c.description;
        EXPECT_EQ(ReadFileBytes(folder / c.target), "new content") << c.description;
        EXPECT_EQ(FileMode(folder / c.target), 0600u) << c.description;
    }
    // Only the four links and vault stand at the top, so no temporary name was left beside a link.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"absolute.enc", "chain.enc", "dangling.enc",
                                                          "relative.enc", "vault"}))
        << "no temporary file is left beside the links";
}

TEST_F(FileWriting, AFileWithoutWritePermissionIsRefusedAndKept) {
    struct Case {
        unsigned mode;
        bool permissionChecks;
    };
    // Refused as root by the mode bits alone, and under the permission checks of any other user
    // also when only others may write.
    const Case cases[] = {{0444, false}, {0400, false}, {0444, true}, {0464, true}};
    const std::string old = "Date: 01/02/2023 04:05:06\r\n";
    for (const Case& c : cases) {
        WriteFileBytes(folder / "kept.txt", old);
        ::chmod((folder / "kept.txt").c_str(), c.mode);
        std::filesystem::remove(folder.Path() / "link.txt");
        std::filesystem::create_symlink("kept.txt", folder.Path() / "link.txt");
        std::optional<ScopedFilePermissionChecks> checks;
        if (c.permissionChecks) {
            checks.emplace();
        }
        for (const std::string name : {"kept.txt", "link.txt"}) {
            const std::string path = folder / name;
            try {
                Platform::ReplaceFile(path, Bytes("new"));
                ADD_FAILURE() << path << " was replaced, mode " << std::oct << c.mode;
            } catch (const Program::IoError& error) {
                // A refused replace says "Cannot replace" while a refused append says "Cannot
                // open", for the plain name and the link alike.
                EXPECT_EQ(std::string(error.what()), "Cannot replace '" + path + "': Permission denied");
            }
            try {
                Platform::AppendToFile(path, Bytes("new"));
                ADD_FAILURE() << path << " was appended to, mode " << std::oct << c.mode;
            } catch (const Program::IoError& error) {
                EXPECT_EQ(std::string(error.what()), "Cannot open '" + path + "': Permission denied");
            }
        }
        checks.reset();
        EXPECT_EQ(ReadFileBytes(folder / "kept.txt"), old);
        // The mode is unchanged as well as the bytes, so a refused call does not chmod the file.
        EXPECT_EQ(FileMode(folder / "kept.txt"), c.mode);
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"kept.txt", "link.txt"}));
    }
}

TEST_F(FileWriting, AReplaceThatTheFolderRefusesNamesTheFolder) {
    // The file itself may be written; its folder may not, so no new file can take its place.
    const std::string old = "Date: 01/02/2023 04:05:06\r\n";
    std::filesystem::create_directory(folder.Path() / "locked");
    WriteFileBytes(folder / "locked/wallet.txt", old);
    ::chmod((folder / "locked/wallet.txt").c_str(), 0600);
    std::filesystem::create_symlink("locked/wallet.txt", folder.Path() / "link.txt");
    ::chmod((folder / "locked").c_str(), 0555);
    {
        ScopedFilePermissionChecks permissionChecks;
        for (const std::string& path : {folder / "locked/wallet.txt", folder / "link.txt"}) {
            try {
                Platform::ReplaceFile(path, Bytes("new"));
                ADD_FAILURE() << path << " was replaced";
            } catch (const Program::IoError& error) {
                // For the link too, the folder named is the one holding the real file, not the
                // link's folder.
                EXPECT_EQ(std::string(error.what()), "Cannot replace '" + path +
                                                         "': Permission denied to write in the folder '" +
                                                         (folder / "locked") + "'");
            }
        }
    }
    EXPECT_EQ(ReadFileBytes(folder / "locked/wallet.txt"), old);
    EXPECT_EQ(FileMode(folder / "locked/wallet.txt"), 0600u);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link.txt", "locked"}));
}

TEST_F(FileWriting, FailuresNameThePathAndTheReason) {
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
        for (bool append : {false, true}) {
            try {
                if (append) {
                    Platform::AppendToFile(c.path, Bytes("x"));
                } else {
                    Platform::ReplaceFile(c.path, Bytes("x"));
                }
                ADD_FAILURE() << c.path << " was written";
            } catch (const Program::IoError& error) {
                const std::string message = error.what();
                // Only the quoted path and the reason are required in the message; its other words
                // may differ between replace and append.
                EXPECT_NE(message.find("'" + c.path + "'"), std::string::npos) << message;
                EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            }
        }
    }
    // Nothing, not even a temporary file, was left in the locked folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "locked"));
}

}  // namespace
