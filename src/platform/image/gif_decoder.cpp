/*
 * Decodes the first frame of a GIF from memory with giflib. DecodeGif opens the library on a
 * Source span read through ReadFromMemory and checks the logical screen against the limits. It
 * walks the records up to the first image descriptor, taking the transparent colour from the
 * extensions. It then sizes a blank picture to cover both screen and frame and lets DecodeFrame
 * fill it line by line. Library errors become damaged-image FormatErrors through Check and Refuse,
 * and the Gif handle closes the library's state on every way out.
 */
#include "platform/image/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace Platform {

namespace {

// Deleter for the library handle; the error code from closing is not used.
struct GifClose {
    void operator()(GifFileType* gif) const noexcept {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using Gif = std::unique_ptr<GifFileType, GifClose>;

// The bytes the library has not read yet.
struct Source {
    std::span<const std::uint8_t> rest;
};

// giflib's read callback copies at most count bytes and advances the span. A short return at the
// end of the data is what the library reports as a failed read, and a negative count reads
// nothing.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t taken = std::min(source->rest.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::memcpy(out, source->rest.data(), taken);
    source->rest = source->rest.subspan(taken);
    return static_cast<int>(taken);
}

[[noreturn]] void Refuse(int error) {
    // The library's words for running out of data speak of a file.
    const char* reason = GifErrorString(error);
    // GifErrorString may give no text, hence the fallback.
    RefuseDamagedImage(error == D_GIF_ERR_READ_FAILED ? "the data ends too soon" : reason ? reason : "GIF error");
}

void Check(const Gif& gif, int result) {
    if (result == GIF_ERROR) {
        Refuse(gif->Error);
    }
}

// The transparent colour that a graphic control block before the first frame names; -1 for none.
// Every other extension is passed over.
int ReadExtension(const Gif& gif, int transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    // block is the first data sub-block: its byte 0 is its length, and the fields follow it.
    Check(gif, DGifGetExtension(gif.get(), &code, &block));
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
            // A later graphic control block overrides an earlier one; the value passed in is
            // returned unchanged only when none is decoded.
            transparent = control.TransparentColor;
        }
    }
    // The remaining sub-blocks are read so the next record starts where the library expects it.
    while (block != nullptr) {
        Check(gif, DGifGetExtensionNext(gif.get(), &block));
    }
    return transparent;
}

// The rows of an interlaced frame come in four passes: every 8th from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1.
int RowOfLine(int line, int height, bool interlaced) {
    if (!interlaced) {
        return line;
    }
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // These are the rows this pass covers, rounded up. For height 10, pass 0 has 2 (rows 0,
        // 8), pass 1 has 1 (row 4), pass 2 has 2 (rows 2, 6) and pass 3 has 5 (rows 1, 3, 5, 7,
        // 9): 10 lines in all.
        const int rows = kStart[pass] < height ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (line < rows) {
            return kStart[pass] + line * kStep[pass];
        }
        line -= rows;
    }
    // Reached only for a line at or past height, which DecodeFrame never asks for.
    return -1;
}

void DecodeFrame(const Gif& gif, int transparent, RgbaImage& image) {
    const GifImageDesc& frame = gif->Image;
    // A frame's own colour table takes precedence over the screen's global one.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
        RefuseDamagedImage("GIF without a colour table");
    }
    SecureBytes line(static_cast<std::size_t>(frame.Width));
    for (int read = 0; read < frame.Height; ++read) {
        Check(gif, DGifGetLine(gif.get(), line.data(), frame.Width));
        // Lines land at the frame's offset in the picture, which DecodeGif sized to hold frame.Top
        // + frame.Height rows and frame.Left + frame.Width columns.
        const auto y = static_cast<std::size_t>(frame.Top + RowOfLine(read, frame.Height, frame.Interlace));
        std::uint8_t* out = image.pixels.data() + (y * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(frame.Left)) * 4;
        for (const std::uint8_t index : line) {
            // transparent is -1 when none was named, and no byte index equals it; a transparent
            // pixel keeps BlankImage's value.
            if (index != transparent) {
                // A colour beyond the table is black, as in a table padded with black.
                const bool listed = index < colours->ColorCount;
                out[0] = listed ? colours->Colors[index].Red : 0;
                out[1] = listed ? colours->Colors[index].Green : 0;
                out[2] = listed ? colours->Colors[index].Blue : 0;
                out[3] = 255;
            }
            out += 4;
        }
    }
}

}  // namespace

RgbaImage DecodeGif(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    Source source{bytes};
    int error = 0;
    const Gif gif(DGifOpen(&source, ReadFromMemory, &error));
    if (!gif) {
        Refuse(error);
    }
    // The screen is checked before any further record is read, and checked again below once the
    // frame may have grown it.
    CheckImageLimits(static_cast<std::uint64_t>(gif->SWidth), static_cast<std::uint64_t>(gif->SHeight), 0, limits);
    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        Check(gif, DGifGetRecordType(gif.get(), &record));
        if (record == EXTENSION_RECORD_TYPE) {
            transparent = ReadExtension(gif, transparent);
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            break;
        } else {
            // A trailer or any other record before the first image ends decoding.
            RefuseDamagedImage("GIF without an image");
        }
    }
    Check(gif, DGifGetImageDesc(gif.get()));
    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || frame.Width <= 0 || frame.Height <= 0) {
        RefuseDamagedImage("GIF frame without pixels");
    }
    // The frame may reach past the logical screen; the picture grows to hold it.
    const auto width = static_cast<std::uint64_t>(std::max(gif->SWidth, frame.Left + frame.Width));
    const auto height = static_cast<std::uint64_t>(std::max(gif->SHeight, frame.Top + frame.Height));
    CheckImageLimits(width, height, 0, limits);
    RgbaImage image = BlankImage(width, height);
    DecodeFrame(gif, transparent, image);
    return image;
}

}  // namespace Platform
