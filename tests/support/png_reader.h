/*
 * Parses a PNG held in a string into its IHDR fields, its chunk types and one flag per pixel.
 * ReadBilevelPng walks the chunks after the eight-byte signature and checks each CRC. It keeps the
 * IHDR fields and joins the IDAT data, then inflates that with zlib and unpacks each scanline into
 * BilevelPng::white. A structural mismatch throws std::runtime_error, and reading past the end of
 * the string throws std::out_of_range from std::string::at or substr.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A strict reader of the 1-bit greyscale PNG files the QR export writes, for the tests: every
// chunk's CRC is checked, IHDR is read field by field and the image data is inflated.
struct BilevelPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;
    std::vector<std::string> chunkTypes;
    // One entry per pixel, row by row: true for white.
    std::vector<bool> white;

    // Entries are row by row: pixel (3, 2) of a 21-wide image is entry 2 * 21 + 3 = 45.
    bool IsWhite(std::uint32_t x, std::uint32_t y) const { return white[static_cast<std::size_t>(y) * width + x]; }
};

inline BilevelPng ReadBilevelPng(const std::string& file) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(file.at(i)); };
    const auto bigEndian = [&](std::size_t i) {
        return static_cast<std::uint32_t>(byte(i)) << 24 | static_cast<std::uint32_t>(byte(i + 1)) << 16 |
               static_cast<std::uint32_t>(byte(i + 2)) << 8 | byte(i + 3);
    };
    if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        throw std::runtime_error("no PNG signature");
    }
    BilevelPng png;
    std::string compressed;
    for (std::size_t at = 8; at < file.size();) {
        const std::uint32_t length = bigEndian(at);
        const std::string type = file.substr(at + 4, 4);
        // The chunk's type and data, which are the bytes its CRC covers; substr shortens this when
        // the file ends early, and the next check catches that.
        const std::string body = file.substr(at + 4, 4 + static_cast<std::size_t>(length));
        if (body.size() != 4 + static_cast<std::size_t>(length)) {
            throw std::runtime_error("chunk " + type + " is cut short");
        }
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        if (bigEndian(at + 8 + length) != crc) {
            throw std::runtime_error("bad CRC in chunk " + type);
        }
        png.chunkTypes.push_back(type);
        const std::string data = body.substr(4);
        if (type == "IHDR") {
            png.width = bigEndian(at + 8);
            png.height = bigEndian(at + 12);
            png.bitDepth = byte(at + 16);
            png.colourType = byte(at + 17);
            png.interlace = byte(at + 20);
        } else if (type == "IDAT") {
            compressed += data;
        }
        // Moves past the 4-byte length, the 4-byte type, the data and the 4-byte CRC.
        at += 12 + static_cast<std::size_t>(length);
    }
    // Both fields start at 0, so a file with no IHDR chunk also fails here.
    if (png.bitDepth != 1 || png.colourType != 0) {
        throw std::runtime_error("not a 1-bit greyscale PNG");
    }
    const std::size_t rowBytes = (png.width + 7) / 8;
    // Each scanline is one filter byte followed by the packed pixels. A 21-wide image takes (21 +
    // 7) / 8 = 3 bytes a row, so 21 rows must inflate to exactly 4 * 21 = 84 bytes; more output
    // makes uncompress fail and less fails the size check.
    std::vector<std::uint8_t> raw((rowBytes + 1) * png.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        rawSize != raw.size()) {
        throw std::runtime_error("image data does not inflate to the image size");
    }
    for (std::uint32_t y = 0; y < png.height; ++y) {
        // Only filter type 0 (None) is accepted, so the row bytes can be read as they stand.
        if (raw[y * (rowBytes + 1)] != 0) {
            throw std::runtime_error("unexpected scanline filter");
        }
        for (std::uint32_t x = 0; x < png.width; ++x) {
            // Pixels are packed most significant bit first, and a 1 bit is white: x = 10 is bit 7
            // - 2 = 5 of the row's byte 1.
            png.white.push_back(((raw[y * (rowBytes + 1) + 1 + x / 8] >> (7 - x % 8)) & 1) != 0);
        }
    }
    return png;
}
