#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/image/image_loader.h"
#include "support/confined_child.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What a decoding gives: the pixels' size and a digest of them, or the error's message.
std::string Outcome(const Bytes& bytes) {
    try {
        const Platform::RgbaImage image = Platform::DecodeImage(bytes, 100'000'000, std::uint64_t{256} << 20);
        std::uint64_t digest = 14695981039346656037u;
        for (const std::uint8_t byte : image.Pixels()) {
            digest = (digest ^ byte) * 1099511628211u;
        }
        return std::to_string(image.width) + " x " + std::to_string(image.height) + " " + std::to_string(digest);
    } catch (const Program::FormatError& error) {
        return error.what();
    }
}

// The search child confines itself before it reads the image's bytes: to its pipe, memory and
// exit. Every decoder, on every image of the table, damaged ones and ones too large, must then
// give the same outcome as unconfined: it opens, writes and starts nothing.
TEST(ConfinedDecoding, EveryDecoderNeedsOnlyMemoryAndThePipe) {
    if (!kConfinementTestable) {
        GTEST_SKIP() << "the system call filter is written for x86-64 and AArch64 only, and the sanitizers make calls "
                        "of their own";
    }
    std::vector<std::pair<std::string, Bytes>> images;
    for (const std::vector<std::string>& fields : TestData::ReadFields("images/table.txt")) {
        const std::string text = ReadFileBytes(TestData::Path("images/" + fields[0]));
        images.emplace_back(fields[0], Bytes(text.begin(), text.end()));
        // Cut short in its pixel data: each library's error path.
        images.emplace_back(fields[0] + " cut short", Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.size() * 2 / 3)));
    }
    for (const char* name : {"plain_24.png", "encrypted_24_photo.jpg", "plain_18.gif", "spaced_18.bmp"}) {
        const std::string text = ReadFileBytes(TestData::Path(std::string("qr/") + name));
        images.emplace_back(name, Bytes(text.begin(), text.end()));
    }
    // A GIF header declaring 20000 x 20000 pixels, refused for its size.
    images.emplace_back("huge GIF", TestData::FromHex("474946383961204e204e0000003b"));
    for (const auto& [name, bytes] : images) {
        SCOPED_TRACE(name);
        const ChildResult confined = RunConfined([&bytes = bytes] { return Outcome(bytes); });
        ASSERT_TRUE(WIFEXITED(confined.status) && WEXITSTATUS(confined.status) == 0)
            << "status " << confined.status << ": " << confined.output;
        EXPECT_EQ(confined.output, Outcome(bytes));
    }
}

// The confinement itself holds: a file cannot be opened, nor the terminal written.
TEST(ConfinedDecoding, TheConfinementRefusesFilesAndOtherDescriptors) {
    if (!kConfinementTestable) {
        GTEST_SKIP() << "the system call filter is written for x86-64 and AArch64 only, and the sanitizers make calls "
                        "of their own";
    }
    const ChildResult opening = RunConfined([] {
        const int fd = ::open("/etc/hostname", O_RDONLY);
        return std::to_string(fd);
    });
    EXPECT_EQ(opening.output, "system call " + std::to_string(SYS_openat));
    const ChildResult writing = RunConfined([] {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, "x", 1);
        return std::string("written");
    });
    EXPECT_EQ(writing.output, "system call " + std::to_string(SYS_write));
}

}  // namespace
