#include "platform/image/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/errors.h"

namespace Platform {

namespace {

// PNG sides are 31-bit values.
constexpr std::uint32_t kMaxSide = 0x7fffffffu;

// zlib's window and hash tables hold pieces of the picture: every block it takes is wiped before
// it goes back. Each block starts with its size so the free can wipe it.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

voidpf WipingAlloc(voidpf, uInt items, uInt size) {
    const std::size_t bytes = static_cast<std::size_t>(items) * size;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (header == nullptr) {
        return Z_NULL;
    }
    header->size = bytes;
    return header + 1;
}

void WipingFree(voidpf, voidpf address) {
    if (address == Z_NULL) {
        return;
    }
    BlockHeader* header = static_cast<BlockHeader*>(address) - 1;
    SecureWipe({static_cast<std::uint8_t*>(address), header->size});
    std::free(header);
}

void AppendBigEndian(SecureBytes& out, std::uint32_t value) {
    const std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(value >> 24),
                                               static_cast<std::uint8_t>(value >> 16),
                                               static_cast<std::uint8_t>(value >> 8),
                                               static_cast<std::uint8_t>(value)};
    Append(out, bytes);
}

void AppendChunk(SecureBytes& out, std::string_view type, std::span<const std::uint8_t> data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    Append(out, type);
    Append(out, data);
    // The CRC covers the type and the data, not the length.
    const std::span<const std::uint8_t> covered = std::span(out).subspan(typeStart);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, covered.data(), covered.size());
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

SecureBytes Deflate(std::span<const std::uint8_t> raw) {
    z_stream stream{};
    stream.zalloc = WipingAlloc;
    stream.zfree = WipingFree;
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) {
        throw Program::FormatError("Could not start the PNG compressor.");
    }
    SecureBytes compressed(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = compressed.data();
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw Program::FormatError("Could not compress the PNG image data.");
    }
    SecureBytes result = BytesOf(std::span(compressed).first(produced));
    return result;
}

}  // namespace

SecureBytes EncodeBilevelPng(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> packedRows) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        throw Program::ArgumentError("A PNG image needs sides of 1 to 2147483647 pixels.");
    }
    if (packedRows.size() != rowBytes * height) {
        throw Program::ArgumentError("The rows do not match the PNG image size.");
    }
    // deflate takes its input length as a 32-bit count.
    if ((rowBytes + 1) * height > 0xffffffffu) {
        throw Program::ArgumentError("The PNG image is too large.");
    }

    // Each scanline starts with its filter type; 0 (none) keeps the writer simple, and the
    // long runs of equal bytes of a QR code deflate well without prediction.
    SecureBytes scanlines((rowBytes + 1) * height);
    for (std::size_t row = 0; row < height; ++row) {
        std::memcpy(scanlines.data() + row * (rowBytes + 1) + 1, packedRows.data() + row * rowBytes, rowBytes);
    }
    const SecureBytes imageData = Deflate(scanlines);

    SecureBytes header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // Bit depth 1, colour type 0 (greyscale), deflate, adaptive filtering, no interlace.
    Append(header, std::array<std::uint8_t, 5>{1, 0, 0, 0, 0});

    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    SecureBytes png;
    Append(png, kSignature);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", imageData);
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace Platform
