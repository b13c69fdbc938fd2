#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Program {

// Files of this size or more are refused: no export or QR code image comes near it.
inline constexpr std::uint64_t kMaxImportFileSize = std::uint64_t{1} << 31;

// The first bytes of a file, which decide its kind: the longest image signature and the
// container magic are 8 bytes.
inline constexpr std::size_t kImportHeadSize = 8;

// A file chosen for import, opened once and read once, front to back: the head first, to tell
// its kind, then the rest by ReadRest or ReadSome. Every later step works on these bytes, so the
// file cannot be swapped for another between the test of its kind and its use.
class ImportFile {
public:
    // Opens the file at path (relative paths from the working directory) without waiting, so a
    // named pipe cannot hold the program, and reads its head. Raises IoError with the system's
    // reason when it cannot be opened or read, "Not a regular file." for a pipe, a device or a
    // folder, and a size message when it holds kMaxImportFileSize bytes or more.
    explicit ImportFile(const std::string& path);
    ~ImportFile();
    ImportFile(const ImportFile&) = delete;
    ImportFile& operator=(const ImportFile&) = delete;

    // The first kImportHeadSize bytes, or the whole file when it is shorter.
    std::span<const std::uint8_t> Head() const { return std::span(head_); }

    // The whole content, head included, wiped when its owner lets it go. Raises IoError with
    // tooLargeMessage when the content is more than maxSize bytes (checked on the size the
    // file reports before anything is read, and again on what is read, should it grow), and
    // with the system's reason when a read fails. Call it once, instead of ReadSome.
    Platform::SecureBytes ReadRest(std::uint64_t maxSize, std::string_view tooLargeMessage);

    // The next bytes after those already handed out (the head first), at most buffer.size();
    // 0 at the end. Raises IoError with the system's reason, or the size message once more than
    // kMaxImportFileSize bytes have come.
    std::size_t ReadSome(std::span<std::uint8_t> buffer);

private:
    std::size_t ReadFromFile(std::span<std::uint8_t> buffer);
    // Reads until the buffer is full or the file ends; the count read.
    std::size_t Fill(std::span<std::uint8_t> buffer);

    int fd_ = -1;
    std::uint64_t reportedSize_ = 0;
    Platform::SecureBytes head_;
    std::size_t headHandedOut_ = 0;
    std::uint64_t readFromFile_ = 0;
};

}  // namespace Program
