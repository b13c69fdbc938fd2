/*
 * Checks DecodeImage against hand-built headers, damaged bytes and formats it does not accept, and
 * checks ComputeLuminance against a small RGBA image. Each header builder writes a signature and a
 * declared size but no pixels. A refusal that quotes the size must therefore come from a size
 * check made before decoding, while any other refusal comes from the decoder. Every call passes
 * 100'000'000 as the limit and kAmpleBudget as the budget.
 */
#include "platform/image/image_loader.h"
#include "platform/image/image_decode_budget.h"
#include "platform/image/jpeg_table_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/image/luminance.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace {

// A decode budget that no test image comes near.
constexpr std::uint64_t kAmpleBudget = std::uint64_t{1} << 40;

using Bytes = std::vector<std::uint8_t>;

// Writes the four bytes most significant first, as PNG stores lengths, sizes and CRCs; 0x01020304
// becomes 01 02 03 04.
void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Writes the low size bytes least significant first, for BMP and GIF fields; with size 2, 10000
// (0x2710) becomes 0x10 0x27, and higher bits are dropped.
void AppendLittleEndian(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Lays a chunk out as length, type, data, CRC. The length counts only the data, but zlib's crc32
// covers the type and data together, which is why body joins them before the CRC is taken.
void AppendPngChunk(Bytes& out, const std::string& type, const Bytes& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Headers of each format that declare a size and hold no pixel data at all.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    // The eight-byte PNG signature comes first; IHDR and IEND follow with no IDAT chunk between
    // them, so there is nothing to decompress.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    AppendBigEndian(ihdr, width);
    AppendBigEndian(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    AppendPngChunk(png, "IHDR", ihdr);
    AppendPngChunk(png, "IEND", {});
    return png;
}

Bytes JpegHeader(std::uint32_t width, std::uint32_t height) {
    // Height is written before width, each as two big-endian bytes, so only sizes up to 65535
    // survive; the end-of-image marker closes the data with no scan in between.
    Bytes jpeg = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x0b, 0x08};
    jpeg.push_back(static_cast<std::uint8_t>(height >> 8));
    jpeg.push_back(static_cast<std::uint8_t>(height));
    jpeg.push_back(static_cast<std::uint8_t>(width >> 8));
    jpeg.push_back(static_cast<std::uint8_t>(width));
    jpeg.insert(jpeg.end(), {0x01, 0x01, 0x11, 0x00, 0xff, 0xd9});
    return jpeg;
}

// Only width and height vary; every other field is fixed, and no pixel rows follow the header.
Bytes BmpHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bmp = {'B', 'M'};
    AppendLittleEndian(bmp, 54, 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, 54, 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, width, 4);
    AppendLittleEndian(bmp, height, 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, 24, 2);
    for (int i = 0; i < 6; ++i) {
        AppendLittleEndian(bmp, 0, 4);
    }
    return bmp;
}

// Width and height are two-byte fields, so 65535 x 65535 is the largest size a GIF header can
// declare.
Bytes GifHeader(std::uint32_t width, std::uint32_t height) {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    AppendLittleEndian(gif, width, 2);
    AppendLittleEndian(gif, height, 2);
    gif.insert(gif.end(), {0x00, 0x00, 0x00, 0x3b});
    return gif;
}

// Each declared size multiplies out above the 100'000'000 passed in. For example, 10001 x 10000 is
// 100'010'000 and 65535 x 65535 is 4'294'836'225. The error must quote both the size and the
// limit.
TEST(ImageLoader, RefusesImagesAboveTheLimitByTheirHeaderAlone) {
    struct Case {
        const char* kind;
        Bytes bytes;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"PNG", PngHeader(10001, 10000), "10001 x 10000"},
        {"JPEG", JpegHeader(20000, 6000), "20000 x 6000"},
        {"BMP", BmpHeader(12000, 9000), "12000 x 9000"},
        {"GIF", GifHeader(65535, 65535), "65535 x 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            Platform::DecodeImage(c.bytes, 100'000'000, kAmpleBudget);
            ADD_FAILURE() << "no error";
        } catch (const Program::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.size), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("100000000"), std::string::npos) << error.what();
        }
    }
}

// 10000 x 10000 is exactly 100'000'000, so a size equal to the limit must pass the size check.
TEST(ImageLoader, ImagesAtTheLimitReachTheDecoder) {
    // 10000 x 10000 is allowed; this header has no pixel data, so the decoder itself refuses it.
    try {
        Platform::DecodeImage(PngHeader(10000, 10000), 100'000'000, kAmpleBudget);
        ADD_FAILURE() << "no error";
    } catch (const Program::FormatError& error) {
        // The error must not quote the size, which shows that the decoder refused the data rather
        // than the size check.
        EXPECT_EQ(std::string(error.what()).find("10000 x 10000"), std::string::npos) << error.what();
    }
}

TEST(ImageLoader, DamagedAndForeignDataRaiseFormatErrors) {
    const Bytes fixture = [] {
        const std::string text = ReadFileBytes(TestData::Path("qr/plain_24.png"));
        return Bytes(text.begin(), text.end());
    }();
    // A BMP signature with nothing after it, no bytes at all, plain text, and the first half of a
    // valid PNG each fail in a different way.
    const std::vector<Bytes> damaged = {
        {'B', 'M', 0, 0},
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        Bytes(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(fixture.size() / 2)),
        // Found by the fuzz target: a 1-bit BMP that declares a width of 0.
        TestData::FromHex("424d9a000000000000003e00000028000000000000001700000001000100000000005c000000c40e0000"
                          "c40e000002000000020000000000000000ffffff"),
    };
    for (const Bytes& bytes : damaged) {
        EXPECT_THROW(Platform::DecodeImage(bytes, 100'000'000, kAmpleBudget), Program::FormatError) << bytes.size();
    }
    // The whole fixture decodes, so its truncated copy fails only for the bytes it lost.
    EXPECT_NO_THROW(Platform::DecodeImage(fixture, 100'000'000, kAmpleBudget));
}

TEST(ImageLoader, JpegsWithOversizedHuffmanTablesNeverReachTheLibrary) {
    // Found by the fuzz target: a table that declares more than 256 codes, which the image library
    // would write past the end of its arrays before noticing.
    const Bytes oversized = TestData::FromHex("ffd8ffe000104a46494600010100000100010000ffdb0043000d090a0b0a080d0b0a0b0e0e0d0f1320151312"
                                           "1213271c1e17202e2931302e292d2c333a4a3e333646372c2d405741464c4e525352323e5a615a50604a5152"
                                           "4fffc0000b08002e002e01011100ffc4001f00000105010101010101000000424d9a000000000000003e0000"
                                           "00280000001700000017000a0001000100000000005c000000c40e0000c40e00000200000002000000000000"
                                           "00fffffffffffffe0080942a00beb16200a2949a00a2e5a606a28a0000000000b200be8e561d809b92010203"
                                           "00ff8e5e009e245a00af110a00da144e0095");
    // The exact message shows that the loader's own table check refused the data before the
    // library saw it.
    try {
        Platform::DecodeImage(oversized, 100'000'000, kAmpleBudget);
        ADD_FAILURE() << "no error";
    } catch (const Program::FormatError& error) {
        EXPECT_STREQ(error.what(), "Unsupported or damaged image (bad Huffman table).");
    }
    // Real JPEG fixtures must pass the same check, so that it does not refuse ordinary files.
    for (const char* name : {"upper_12.jpg", "encrypted_24_photo.jpg"}) {
        const std::string text = ReadFileBytes(TestData::Path(std::string("qr/") + name));
        EXPECT_TRUE(Platform::JpegHuffmanTablesFit(Bytes(text.begin(), text.end()))) << name;
    }
}

TEST(ImageLoader, OtherFormatsTheLibraryKnowsAreRefusedUnparsed) {
    // A complete 1 x 1 TGA and a PGM: the image library would load both.
    const std::vector<Bytes> others = {
        {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30},
        {'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 128},
    };
    // Both inputs are refused with the same message naming the accepted formats, before any
    // parsing.
    for (const Bytes& bytes : others) {
        try {
            Platform::DecodeImage(bytes, 100'000'000, kAmpleBudget);
            ADD_FAILURE() << "no error";
        } catch (const Program::FormatError& error) {
            EXPECT_STREQ(error.what(), "Not a PNG, JPEG, BMP or GIF image.");
        }
    }
}

TEST(Luminance, WeighsChannelsAndBlendsTransparencyOntoWhite) {
    // Pixels take four bytes each, in R, G, B, A order, so 4 x 2 pixels need 32 bytes; the
    // expected values follow the pixels row by row.
    Platform::RgbaImage image;
    image.width = 4;
    image.height = 2;
    const Bytes pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                          0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128, 255, 0, 0, 128};
    // The loader's buffers come from its decode allocator.
    image.pixels.reset(static_cast<std::uint8_t*>(Platform::ImageDecodeBudget::Allocate(pixels.size())));
    std::copy(pixels.begin(), pixels.end(), image.pixels.get());
    // Opaque red, green, blue, white and black; transparent black reads as white, half-transparent
    // black as grey, half-transparent red between red and white.
    EXPECT_EQ(Platform::ComputeLuminance(image), (Bytes{76, 149, 28, 255, 0, 254, 126, 164}));
}

}  // namespace
