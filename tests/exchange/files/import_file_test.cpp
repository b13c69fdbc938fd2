#include "exchange/files/import_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "support/scratch_folder.h"

namespace {

std::string Text(const Platform::SecureBytes& bytes) { return std::string(Platform::AsText(bytes)); }

// Opens the file and reads all of it.
Platform::SecureBytes ReadImportFile(const std::string& path) {
    Program::ImportFile file(path);
    return file.ReadRest(Program::kMaxImportFileSize, "too large");
}

// Writes the file and returns its path.
std::string Write(const ScratchFolder& dir, const std::string& name, const std::string& content) {
    WriteFileBytes(dir / name, content);
    return dir / name;
}

std::string ReadError(const std::string& path) {
    try {
        ReadImportFile(path);
    } catch (const Program::IoError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ImportFile, ReadsWholeFilesOfAnySize) {
    ScratchFolder dir;
    const std::string large(200000, 'x');
    EXPECT_EQ(Text(ReadImportFile(Write(dir, "empty", ""))), "");
    EXPECT_EQ(Text(ReadImportFile(Write(dir, "bytes", std::string("a\0b\r\n\xFF", 6)))),
              std::string("a\0b\r\n\xFF", 6));
    EXPECT_EQ(Text(ReadImportFile(Write(dir, "large", large))), large);
    // Files that report no size are read to their end all the same.
    EXPECT_EQ(Text(ReadImportFile("/proc/self/status")).substr(0, 5), "Name:");

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const std::size_t relativeSize = ReadImportFile("bytes").size();
    std::filesystem::current_path(previous);
    EXPECT_EQ(relativeSize, 6u) << "relative to the working directory";
}

TEST(ImportFile, FailuresCarryTheSystemsReason) {
    ScratchFolder dir;
    EXPECT_EQ(ReadError((dir.Path() / "missing").string()), "No such file or directory");
    EXPECT_EQ(ReadError(dir.Path().string()), "Not a regular file.");
    // The kernel refuses to read this process's memory at address 0, whoever the user is.
    EXPECT_EQ(ReadError("/proc/self/mem"), "Input/output error");
}

TEST(ImportFile, HandsOutTheHeadThenTheRestOnce) {
    ScratchFolder dir;
    const std::string content = "TVRARG02 and what follows";
    Program::ImportFile file(Write(dir, "file", content));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Head().data()), file.Head().size()), "TVRARG02");
    // Rewritten after the open: the file already open is not read again from its start.
    WriteFileBytes(dir / "file", "replaced");
    std::string pieces;
    std::uint8_t buffer[5];
    while (const std::size_t count = file.ReadSome(buffer)) {
        pieces.append(reinterpret_cast<const char*>(buffer), count);
    }
    EXPECT_EQ(pieces, "TVRARG02") << "the head comes first, as it was read, and the rest from the open file";

    Program::ImportFile shortFile(Write(dir, "short", "BM"));
    EXPECT_EQ(shortFile.Head().size(), 2u);
    EXPECT_EQ(Text(shortFile.ReadRest(2, "too large")), "BM");
}

TEST(ImportFile, ReadRestRefusesMoreThanItsLimit) {
    ScratchFolder dir;
    const std::string path = Write(dir, "file", std::string(100, 'x'));
    Program::ImportFile file(path);
    try {
        file.ReadRest(99, "The file is larger than 99 bytes.");
        ADD_FAILURE() << "no error";
    } catch (const Program::IoError& error) {
        EXPECT_STREQ(error.what(), "The file is larger than 99 bytes.");
    }
    Program::ImportFile exact(path);
    EXPECT_EQ(exact.ReadRest(100, "too large").size(), 100u);
    // Files that report no size are held to the limit by what is read.
    Program::ImportFile status("/proc/self/status");
    EXPECT_THROW(status.ReadRest(16, "too large"), Program::IoError);
}

TEST(ImportFile, RefusesFilesOfTwoGibibytesOrMore) {
    ScratchFolder dir;
    const std::string path = Write(dir, "huge", "");
    // Sparse: the size is there without the disk space.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(Program::kMaxImportFileSize)), 0);
    EXPECT_EQ(ReadError(path), "The file is too large: files of 2 GiB or more cannot be read.");
}

}  // namespace
