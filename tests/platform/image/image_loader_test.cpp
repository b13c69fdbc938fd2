#include "platform/image/image_loader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/image/luminance.h"
#include "platform/image/qr_reader.h"
#include "platform/image/qr_symbol.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace {

// A decode budget that no test image comes near.
constexpr std::uint64_t kAmpleBudget = std::uint64_t{1} << 40;

using Bytes = std::vector<std::uint8_t>;

void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void AppendLittleEndian(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void AppendPngChunk(Bytes& out, const std::string& type, const Bytes& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type.begin(), type.end());
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Headers of each format that declare a size and hold no pixel data at all. The PNG's samples
// are 8-bit RGB unless a bit depth and colour type are given.
Bytes PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth = 8, std::uint8_t colourType = 2) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    AppendBigEndian(ihdr, width);
    AppendBigEndian(ihdr, height);
    ihdr.insert(ihdr.end(), {bitDepth, colourType, 0, 0, 0});
    AppendPngChunk(png, "IHDR", ihdr);
    AppendPngChunk(png, "IEND", {});
    return png;
}

Bytes JpegHeader(std::uint32_t width, std::uint32_t height) {
    Bytes jpeg = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x0b, 0x08};
    jpeg.push_back(static_cast<std::uint8_t>(height >> 8));
    jpeg.push_back(static_cast<std::uint8_t>(height));
    jpeg.push_back(static_cast<std::uint8_t>(width >> 8));
    jpeg.push_back(static_cast<std::uint8_t>(width));
    jpeg.insert(jpeg.end(), {0x01, 0x01, 0x11, 0x00, 0xff, 0xd9});
    return jpeg;
}

// A progressive JPEG's frame header of the given components and the start of its first scan, and
// no more.
Bytes ProgressiveJpegHeader(std::uint32_t width, std::uint32_t height, std::uint8_t components) {
    Bytes jpeg = {0xff, 0xd8, 0xff, 0xdb, 0x00, 0x43, 0x00};
    jpeg.insert(jpeg.end(), 64, 0x01);
    jpeg.insert(jpeg.end(), {0xff, 0xc2, 0x00, static_cast<std::uint8_t>(8 + 3 * components), 0x08});
    jpeg.insert(jpeg.end(), {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                             static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), components});
    for (std::uint8_t i = 1; i <= components; ++i) {
        jpeg.insert(jpeg.end(), {i, 0x11, 0x00});
    }
    jpeg.insert(jpeg.end(), {0xff, 0xc4, 0x00, 0x14, 0x00, 0x01});
    jpeg.insert(jpeg.end(), 16, 0x00);
    jpeg.insert(jpeg.end(), {0xff, 0xda, 0x00, static_cast<std::uint8_t>(6 + 2 * components), components});
    for (std::uint8_t i = 1; i <= components; ++i) {
        jpeg.insert(jpeg.end(), {i, 0x00});
    }
    jpeg.insert(jpeg.end(), {0x00, 0x00, 0x00});
    return jpeg;
}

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

Bytes GifHeader(std::uint32_t width, std::uint32_t height) {
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
    AppendLittleEndian(gif, width, 2);
    AppendLittleEndian(gif, height, 2);
    gif.insert(gif.end(), {0x00, 0x00, 0x00, 0x3b});
    return gif;
}

Bytes ImageBytes(const std::string& name) {
    const std::string text = ReadFileBytes(TestData::Path("images/" + name));
    return Bytes(text.begin(), text.end());
}

// A QR code of the text at 4 pixels a module, in a quiet zone of 4 modules: grey values, row by
// row from the top.
struct GreyPicture {
    int width = 0;
    int height = 0;
    Bytes grey;
};

GreyPicture QrPicture(const std::string& text) {
    constexpr int kScale = 4;
    constexpr int kQuiet = 4;
    const Platform::QrSymbol symbol = Platform::EncodeQrSymbol(text);
    GreyPicture picture;
    picture.width = picture.height = (symbol.size + 2 * kQuiet) * kScale;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int column = x / kScale - kQuiet;
            const int row = y / kScale - kQuiet;
            const bool inside = column >= 0 && row >= 0 && column < symbol.size && row < symbol.size;
            picture.grey.push_back(inside && symbol.IsDark(column, row) ? 0 : 255);
        }
    }
    return picture;
}

enum class RowOrder { BottomUp, TopDown };

// An uncompressed BMP of the picture: 8 bits with a grey palette, 24 bits BGR or 32 bits BGRA.
// Stored from the top, it declares a negative height.
Bytes Bmp(const GreyPicture& picture, int bitsPerPixel, RowOrder order) {
    const int paletteEntries = bitsPerPixel == 8 ? 256 : 0;
    const int rowBytes = (picture.width * bitsPerPixel / 8 + 3) / 4 * 4;
    const int offset = 14 + 40 + 4 * paletteEntries;
    Bytes bmp = {'B', 'M'};
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(offset + rowBytes * picture.height), 4);
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(offset), 4);
    AppendLittleEndian(bmp, 40, 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(picture.width), 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(order == RowOrder::TopDown ? -picture.height : picture.height), 4);
    AppendLittleEndian(bmp, 1, 2);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(bitsPerPixel), 2);
    AppendLittleEndian(bmp, 0, 4);  // no compression
    AppendLittleEndian(bmp, 0, 4);
    AppendLittleEndian(bmp, 2835, 4);
    AppendLittleEndian(bmp, 2835, 4);
    AppendLittleEndian(bmp, static_cast<std::uint32_t>(paletteEntries), 4);
    AppendLittleEndian(bmp, 0, 4);
    for (int i = 0; i < paletteEntries; ++i) {
        bmp.insert(bmp.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0});
    }
    for (int stored = 0; stored < picture.height; ++stored) {
        const int y = order == RowOrder::TopDown ? stored : picture.height - 1 - stored;
        const std::size_t rowStart = bmp.size();
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t grey = picture.grey[static_cast<std::size_t>(y * picture.width + x)];
            bmp.insert(bmp.end(), static_cast<std::size_t>(bitsPerPixel / 8), grey);
            if (bitsPerPixel == 32) {
                bmp.back() = 255;  // alpha
            }
        }
        bmp.resize(rowStart + static_cast<std::size_t>(rowBytes), 0);
    }
    return bmp;
}

// The common readers open BMPs stored either way up; both must give the same pixels, top row
// first, and the code in them.
TEST(ImageLoader, ReadsBmpsStoredBottomUpAndTopDown) {
    const std::string text = "abandon ability able about above absent absorb abstract";
    const GreyPicture picture = QrPicture(text);
    Bytes expected;
    for (const std::uint8_t grey : picture.grey) {
        expected.insert(expected.end(), {grey, grey, grey, 255});
    }
    for (const int bits : {8, 24, 32}) {
        for (const RowOrder order : {RowOrder::BottomUp, RowOrder::TopDown}) {
            SCOPED_TRACE(std::to_string(bits) + (order == RowOrder::TopDown ? " bits, top-down" : " bits, bottom-up"));
            const Platform::RgbaImage image = Platform::DecodeImage(Bmp(picture, bits, order), 100'000'000, kAmpleBudget);
            ASSERT_EQ(image.width, picture.width);
            ASSERT_EQ(image.height, picture.height);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.Pixels().begin()));
            const auto read = Platform::ReadQrCode(Platform::ComputeLuminance(image), image.width, image.height);
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(std::string(*read), text);
        }
    }
}

// Every kind of image a common reader opens, made with known pixels (JPEG: decoded by python3-pil)
// by tests/support/make_image_table.py, decodes to exactly those pixels.
TEST(ImageLoader, OpensEveryKindOfImageWithTheReferencePixels) {
    const auto table = TestData::ReadFields("images/table.txt");
    ASSERT_GE(table.size(), 50u);
    for (const std::vector<std::string>& fields : table) {
        SCOPED_TRACE(fields[0]);
        const Bytes bytes = ImageBytes(fields[0]);
        const Bytes expected = ImageBytes(fields[0] + ".rgba");
        const Platform::RgbaImage image = Platform::DecodeImage(bytes, 100'000'000, kAmpleBudget);
        ASSERT_EQ(image.width, std::stoi(fields[1]));
        ASSERT_EQ(image.height, std::stoi(fields[2]));
        ASSERT_EQ(image.Pixels().size(), expected.size());
        for (std::size_t at = 0; at < expected.size(); at += 4) {
            if (!std::equal(expected.begin() + static_cast<std::ptrdiff_t>(at), expected.begin() + static_cast<std::ptrdiff_t>(at + 4),
                            image.Pixels().begin() + static_cast<std::ptrdiff_t>(at))) {
                ADD_FAILURE() << "pixel " << at / 4 % static_cast<std::size_t>(image.width) << ", "
                              << at / 4 / static_cast<std::size_t>(image.width) << ": "
                              << TestData::ToHex(image.Pixels().subspan(at, 4)) << " instead of "
                              << TestData::ToHex(std::span(expected).subspan(at, 4));
                break;
            }
        }
    }
}

TEST(ImageLoader, RefusesImagesAboveTheLimitByTheirHeaderAlone) {
    struct Case {
        const char* kind;
        Bytes bytes;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"PNG", PngHeader(10001, 10000), "10001 x 10000"},
        {"one-bit PNG", PngHeader(60000, 60000, 1, 0), "60000 x 60000"},
        // Longer than the library's side limit, which the loader sets from the pixel limit.
        {"PNG of one long row", PngHeader(200'000'000, 1), "200000000 x 1"},
        {"PNG of one long column", PngHeader(1, 200'000'000), "1 x 200000000"},
        // No image data follows these frame headers: the size is refused all the same.
        {"JPEG", JpegHeader(20000, 6000), "20000 x 6000"},
        {"JPEG", JpegHeader(60000, 60000), "60000 x 60000"},
        {"BMP", BmpHeader(12000, 9000), "12000 x 9000"},
        {"BMP", BmpHeader(60000, 60000), "60000 x 60000"},
        {"top-down BMP", BmpHeader(60000, static_cast<std::uint32_t>(-60000)), "60000 x 60000"},
        {"top-down BMP of the least height", BmpHeader(1, 0x80000000u), "1 x 2147483648"},
        {"GIF", GifHeader(60000, 60000), "60000 x 60000"},
        {"GIF", GifHeader(65535, 65535), "65535 x 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            Platform::DecodeImage(c.bytes, 100'000'000, kAmpleBudget);
            ADD_FAILURE() << "no error";
        } catch (const Program::FormatError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The image is " + std::string(c.size) + " pixels; at most 100000000 pixels can be read.");
        }
    }
}

// The memory limit counts the decoded pixels, 4 bytes each, and what the decoder keeps of the
// whole image: a progressive JPEG's coefficients, 128 bytes for each block of 8 x 8 pixels and
// component.
TEST(ImageLoader, RefusesImagesWhoseDecodingWouldPassTheMemoryLimitNamingTheirSize) {
    constexpr std::uint64_t kLimit = std::uint64_t{256} << 20;
    struct Case {
        const char* kind;
        Bytes bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"PNG", PngHeader(9000, 8000),
         "The image is 9000 x 8000 pixels of 4 bytes; at most 256 MiB of pixels can be decoded."},
        {"GIF", GifHeader(9000, 8000),
         "The image is 9000 x 8000 pixels of 4 bytes; at most 256 MiB of pixels can be decoded."},
        // 240 MB of pixels fit; with 120 MB of coefficients they do not.
        {"progressive grey JPEG", ProgressiveJpegHeader(8000, 7500, 1),
         "The image is 8000 x 7500 pixels; decoding it needs more than 256 MiB of memory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        try {
            Platform::DecodeImage(c.bytes, 100'000'000, kLimit);
            ADD_FAILURE() << "no error";
        } catch (const Program::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // The same image as a baseline JPEG is decoded a few rows at a time: it reaches the decoder,
    // which finds it has no data.
    try {
        Platform::DecodeImage(JpegHeader(8000, 7500), 100'000'000, kLimit);
        ADD_FAILURE() << "no error";
    } catch (const Program::FormatError& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with("Unsupported or damaged image (")) << error.what();
    }
}

TEST(ImageLoader, ImagesAtTheLimitReachTheDecoder) {
    // 10000 x 10000 is allowed; this header has no pixel data, so the decoder itself refuses it.
    try {
        Platform::DecodeImage(PngHeader(10000, 10000), 100'000'000, kAmpleBudget);
        ADD_FAILURE() << "no error";
    } catch (const Program::FormatError& error) {
        EXPECT_EQ(std::string(error.what()).find("10000 x 10000"), std::string::npos) << error.what();
    }
}

TEST(ImageLoader, DamagedAndForeignDataRaiseFormatErrors) {
    const Bytes fixture = [] {
        const std::string text = ReadFileBytes(TestData::Path("qr/plain_24.png"));
        return Bytes(text.begin(), text.end());
    }();
    const std::vector<Bytes> damaged = {
        {'B', 'M', 0, 0},
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        Bytes(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(fixture.size() / 2)),
        // Found by the fuzz target: a 1-bit BMP that declares a width of 0.
        TestData::FromHex("424d9a000000000000003e00000028000000000000001700000001000100000000005c000000c40e0000"
                          "c40e000002000000020000000000000000ffffff"),
        // Found by the fuzz target: a JPEG Huffman table that declares more than 256 codes.
        TestData::FromHex("ffd8ffe000104a46494600010100000100010000ffdb0043000d090a0b0a080d0b0a0b0e0e0d0f1320151312"
                          "1213271c1e17202e2931302e292d2c333a4a3e333646372c2d405741464c4e525352323e5a615a50604a5152"
                          "4fffc0000b08002e002e01011100ffc4001f00000105010101010101000000424d9a000000000000003e0000"
                          "00280000001700000017000a0001000100000000005c000000c40e0000c40e00000200000002000000000000"
                          "00fffffffffffffe0080942a00beb16200a2949a00a2e5a606a28a0000000000b200be8e561d809b92010203"
                          "00ff8e5e009e245a00af110a00da144e0095"),
    };
    for (const Bytes& bytes : damaged) {
        try {
            Platform::DecodeImage(bytes, 100'000'000, kAmpleBudget);
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const Program::FormatError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Unsupported or damaged image (") ||
                        std::string(error.what()) == "Not a PNG, JPEG, BMP or GIF image.")
                << error.what();
        }
    }
    EXPECT_NO_THROW(Platform::DecodeImage(fixture, 100'000'000, kAmpleBudget));
}

// Every image of the table cut short, anywhere, and with a byte changed, anywhere: each is refused
// with a FormatError or decoded to a picture of its size; an image cut inside its pixel data is
// always refused, never shown in part.
TEST(ImageLoader, CutAndChangedImagesAreRefusedCleanly) {
    for (const std::vector<std::string>& fields : TestData::ReadFields("images/table.txt")) {
        SCOPED_TRACE(fields[0]);
        const Bytes bytes = ImageBytes(fields[0]);
        const auto tryDecode = [](std::span<const std::uint8_t> data) {
            try {
                const Platform::RgbaImage image = Platform::DecodeImage(data, 100'000'000, kAmpleBudget);
                EXPECT_EQ(image.Pixels().size(), static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
                return true;
            } catch (const Program::FormatError&) {
                return false;
            }
        };
        for (std::size_t length = 0; length < bytes.size(); length += 7) {
            tryDecode(std::span(bytes).first(length));
        }
        EXPECT_FALSE(tryDecode(std::span(bytes).first(bytes.size() * 2 / 3))) << "cut to two thirds";
        Bytes changed = bytes;
        for (std::size_t at = 0; at < changed.size(); at += 5) {
            changed[at] ^= 0x5a;
            tryDecode(changed);
            changed[at] ^= 0x5a;
        }
    }
}

TEST(ImageLoader, OtherFormatsAreRefusedUnparsed) {
    // A complete 1 x 1 TGA and a PGM.
    const std::vector<Bytes> others = {
        {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 10, 20, 30},
        {'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 128},
    };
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
    Platform::RgbaImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = Platform::BytesOf(Bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                           0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 128, 255, 0, 0, 128});
    // Opaque red, green, blue, white and black; transparent black reads as white, half-transparent
    // black as grey, half-transparent red between red and white.
    const Platform::SecureBytes luminance = Platform::ComputeLuminance(image);
    EXPECT_EQ(Bytes(luminance.begin(), luminance.end()), (Bytes{76, 149, 28, 255, 0, 254, 126, 164}));
}

}  // namespace
