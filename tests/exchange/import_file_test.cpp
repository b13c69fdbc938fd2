#include "exchange/import_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "support/scratch_folder.h"

namespace {

std::string Text(const Platform::SecureBytes& bytes) { return std::string(bytes.view()); }

// Writes the file and returns its path.
std::string Write(const ScratchFolder& dir, const std::string& name, const std::string& content) {
    WriteFileBytes(dir / name, content);
    return dir / name;
}

std::string ReadError(const std::string& path) {
    try {
        Program::ReadImportFile(path);
    } catch (const Program::IoError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ReadImportFile, ReadsWholeFilesOfAnySize) {
    ScratchFolder dir;
    const std::string large(200000, 'x');
    EXPECT_EQ(Text(Program::ReadImportFile(Write(dir, "empty", ""))), "");
    EXPECT_EQ(Text(Program::ReadImportFile(Write(dir, "bytes", std::string("a\0b\r\n\xFF", 6)))),
              std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(Text(Program::ReadImportFile(Write(dir, "large", large))), large);
    // Files that report no size are read to their end all the same.
    EXPECT_EQ(Text(Program::ReadImportFile("/proc/self/status")).substr(0, 5), "Name:");

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const std::size_t relativeSize = Program::ReadImportFile("bytes").size();
    std::filesystem::current_path(previous);
    EXPECT_EQ(relativeSize, 6u) << "relative to the working directory";
}

TEST(ReadImportFile, FailuresCarryTheSystemsReason) {
    ScratchFolder dir;
    EXPECT_EQ(ReadError((dir.Path() / "missing").string()), "No such file or directory");
    EXPECT_EQ(ReadError(dir.Path().string()), "Not a regular file.");
    // The kernel refuses to read this process's memory at address 0, whoever the user is.
    EXPECT_EQ(ReadError("/proc/self/mem"), "Input/output error");
}

TEST(ReadImportFile, RefusesFilesOfTwoGibibytesOrMore) {
    ScratchFolder dir;
    const std::string path = Write(dir, "huge", "");
    // Sparse: the size is there without the disk space.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(Program::kMaxImportFileSize)), 0);
    EXPECT_EQ(ReadError(path), "The file is too large: files of 2 GiB or more cannot be read.");
}

}  // namespace
