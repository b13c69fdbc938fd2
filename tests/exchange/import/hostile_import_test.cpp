// Files made to exhaust the import: each is made here, at test time, fed through the import menu
// in a child process, and must end in its message with the child's peak memory inside the
// import's bound.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/import/import_menu.h"
#include "support/finder_pattern_png.h"
#include "support/scratch_folder.h"
#include "support/test_console.h"

namespace {

// Peak resident memory the import may reach with any file up to the import size limit.
constexpr long kMemoryBoundKiB = 512 * 1024;

// Under the address sanitizer its shadow memory and its quarantine of freed blocks count too, so
// the bound holds for the program as it is shipped only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif

struct ImportOutcome {
    std::string screen;  // rows 0 to 7, one line each
    long peakKiB = 0;

    std::string Row(int row) const {
        std::size_t start = 0;
        for (int i = 0; i < row && start != std::string::npos; ++i) {
            start = screen.find('\n', start);
            start = start == std::string::npos ? start : start + 1;
        }
        return start == std::string::npos ? "" : screen.substr(start, screen.find('\n', start) - start);
    }
};

// Runs the import menu on the path in a child process, with one key for the footer; the child's
// screen rows come back through a pipe, its peak memory from the kernel.
ImportOutcome ImportInChild(const std::string& path) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        Program::Initialize();
        TestConsole console(160, 30);
        Platform::ScopedConsole scoped(console);
        console.QueueLine(path);
        console.QueuePause();
        console.QueueKey(Platform::Key::Spacebar, U' ');
        Program::ShowImportMenu();
        std::string rows;
        for (const std::string& row : console.Rows(0, 7)) {
            rows += row + "\n";
        }
        const bool written = ::write(channel[1], rows.data(), rows.size()) == static_cast<ssize_t>(rows.size());
        ::_exit(written && console.PendingInput() == 0 ? 0 : 1);
    }
    ::close(channel[1]);
    ImportOutcome outcome;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
        outcome.screen.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    struct rusage usage {};
    EXPECT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path << ": the import did not end normally";
    outcome.peakKiB = usage.ru_maxrss;
    return outcome;
}

// Writes the file piece by piece, so that the test itself never holds it.
void WriteInPieces(const std::string& path, const std::string& head, const std::string& piece, std::size_t count) {
    std::ofstream file(path, std::ios::binary);
    file << head;
    for (std::size_t i = 0; i < count; ++i) {
        file << piece;
    }
}

void WriteSparse(const std::string& path, const std::string& head, off_t size) {
    WriteFileBytes(path, head);
    ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string PngChunk(const std::string& type, const std::string& data) {
    const std::string typed = type + data;
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + typed + BigEndian32(crc);
}

// A black side x side PNG of 16-bit RGBA samples: 8 bytes a pixel once decoded, a few hundred KB
// as a file.
std::string SixteenBitRgbaPng(std::uint32_t side) {
    z_stream stream{};
    EXPECT_EQ(::deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    std::vector<Bytef> row(1 + std::size_t{side} * 8, 0);  // filter byte, then the samples
    std::string compressed;
    std::vector<Bytef> out(1 << 16);
    for (std::uint32_t y = 0; y < side; ++y) {
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            ::deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    ::deflateEnd(&stream);
    const std::string header = BigEndian32(side) + BigEndian32(side) + std::string("\x10\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", compressed) +
           PngChunk("IEND", "");
}

// The start of a progressive greyscale JPEG that claims side x side pixels: its header, one
// Huffman table, a scan header and a little scan data, then nothing.
std::string TruncatedProgressiveJpeg(std::uint16_t side) {
    const char high = static_cast<char>(side >> 8);
    const char low = static_cast<char>(side & 0xff);
    std::string jpeg("\xff\xd8", 2);
    jpeg += std::string("\xff\xdb\x00\x43\x00", 5) + std::string(64, '\x01');         // quantisation table
    jpeg += std::string("\xff\xc2\x00\x0b\x08", 5) + high + low + high + low + std::string("\x01\x01\x11\x00", 4);
    jpeg += std::string("\xff\xc4\x00\x14\x00\x01", 6) + std::string(15, '\x00') + std::string(1, '\x00');
    jpeg += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00", 10);                // DC scan
    return jpeg + std::string(900, '\x00');
}

TEST(HostileImport, EveryBombEndsInAMessageWithinTheMemoryBound) {
    ScratchFolder dir;
    const std::string unsupported =
        "Unsupported File Format. Only TVRARG02 Argon2id + AES-GCM encrypted exports or recognized plaintext "
        "exports are supported.";
    struct Bomb {
        std::string name;
        std::function<void(const std::string&)> make;
        std::string message;
        int row = -1;  // where the message stands, when it is not below the prompt or on row 1
    };
    const std::vector<Bomb> bombs = {
        {"plaintext export with a 256 MiB line of words",
         [](const std::string& path) {
             std::string words;
             for (int i = 0; i < (1 << 17); ++i) {
                 words += "abandon ";
             }
             WriteInPieces(path, "Date: 03/14/2024 09:26:53\nNote: \nMnemonic Seed\n", words, 256);
         },
         // A grid of 33 million words fits in no screen buffer: a red line below the date and
         // note says so.
         "The mnemonic of this block has more than 54006 words, too many to show on this screen.", 3},
        {"2047 MiB of zeros", [](const std::string& path) { WriteSparse(path, "", off_t{2047} << 20); }, unsupported},
        {"encrypted container of 64 MiB and one byte",
         [](const std::string& path) { WriteSparse(path, "TVRARG02", (off_t{64} << 20) + 1); },
         "Could Not Read File: The encrypted file is too large: an encrypted export holds a few KB, and files of "
         "more than 64 MiB are not opened."},
        {"10000 x 10000 PNG of 16-bit RGBA",
         [](const std::string& path) { WriteFileBytes(path, SixteenBitRgbaPng(10000)); },
         "Could Not Read QR Code: The image is 10000 x 10000 pixels of 4 bytes; at most 256 MiB of pixels can be "
         "decoded."},
        // Its pixels would fit; with the coefficients of all its scans they do not.
        {"truncated progressive JPEG claiming 8000 x 8000",
         [](const std::string& path) { WriteFileBytes(path, TruncatedProgressiveJpeg(8000)); },
         "Could Not Read QR Code: The image is 8000 x 8000 pixels; decoding it needs more than 256 MiB of memory."},
        {"named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "Could Not Read File: Not a regular file."},
        // The search for a QR code ends with its time budget, which says nothing of the image.
        {"1000 x 1000 PNG of finder patterns",
         [](const std::string& path) { WriteFileBytes(path, FinderPatternPng(1000)); },
         "Could Not Read QR Code: The search ran out of time before it covered the whole image."},
        {"2000 x 2000 PNG of finder patterns",
         [](const std::string& path) { WriteFileBytes(path, FinderPatternPng(2000)); },
         "Could Not Read QR Code: The search ran out of time before it covered the whole image."},
        // Tokens that are no words end the section as words do: the rest of the file is passed
        // over. The block has no fields: a red line says so below its date and note.
        {"plaintext export with 64 MiB of tokens that are no words",
         [](const std::string& path) {
             std::string tokens;
             for (int i = 0; i < (1 << 19); ++i) {
                 tokens += "a ";
             }
             WriteInPieces(path, "Date: 03/14/2024 09:26:53\nNote: \nMnemonic Seed\n", tokens, 64);
         },
         "No supported exported fields were found in this block.", 3},
    };
    for (const Bomb& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const std::string path = dir / "bomb";
        std::remove(path.c_str());
        bomb.make(path);
        const ImportOutcome outcome = ImportInChild(path);
        std::remove(path.c_str());
        // Messages stand below the title block and the path prompt; the content screen is cleared
        // first.
        if (bomb.row >= 0) {
            EXPECT_EQ(outcome.Row(bomb.row), bomb.message) << outcome.screen;
        } else {
            EXPECT_TRUE(outcome.Row(5) == bomb.message || outcome.Row(1) == bomb.message) << outcome.screen;
        }
        if (kMemoryMeasured) {
            EXPECT_LE(outcome.peakKiB, kMemoryBoundKiB);
        }
    }
    EXPECT_EQ(ImportInChild("/dev/zero").Row(5), "Could Not Read File: Not a regular file.");
}

}  // namespace
