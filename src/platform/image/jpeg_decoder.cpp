#include "platform/image/jpeg_decoder.h"

// The library's header needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// The codes of its messages.
#include <jerror.h>

#include <algorithm>
#include <climits>
#include <csetjmp>

namespace Platform {

namespace {

constexpr int kMaxScans = 500;

// The library's error manager, with where to go back to when it gives up and why.
struct JpegErrors {
    jpeg_error_mgr manager;  // first: the library sees this part only
    std::jmp_buf back;
    char reason[JMSG_LENGTH_MAX];
    bool outOfMemory;
};

JpegErrors& ErrorsOf(j_common_ptr info) { return *reinterpret_cast<JpegErrors*>(info->err); }

[[noreturn]] void GiveUp(j_common_ptr info) {
    JpegErrors& errors = ErrorsOf(info);
    (*info->err->format_message)(info, errors.reason);
    errors.outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY || info->err->msg_code == JERR_NO_BACKING_STORE;
    std::longjmp(errors.back, 1);
}

// Nothing is ever written. Warnings are repaired by the library, except the end of the data: an
// image cut short is refused rather than shown half grey.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        GiveUp(info);
    }
}

void WriteNothing(j_common_ptr) {}

// Called as the library works through the data: a progressive image of endless scans, each
// costing a pass over the whole image, is stopped.
void CountScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        JpegErrors& errors = ErrorsOf(info);
        std::snprintf(errors.reason, sizeof errors.reason, "more than %d scans", kMaxScans);
        std::longjmp(errors.back, 1);
    }
}

// The library's state, destroyed on every way out.
struct Decompressor {
    Decompressor() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = GiveUp;
        errors.manager.emit_message = OnMessage;
        errors.manager.output_message = WriteNothing;
        progress.progress_monitor = CountScans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
};

// The steps that call into the library. The library leaves them by longjmp when it gives up: they
// hold nothing that needs destroying, and each returns false then, the reason in the errors.
bool ReadHeader(Decompressor& jpeg, const std::uint8_t* data, std::size_t size) {
    if (setjmp(jpeg.errors.back) != 0) {
        return false;
    }
    jpeg_create_decompress(&jpeg.info);
    jpeg.info.progress = &jpeg.progress;
    jpeg_mem_src(&jpeg.info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&jpeg.info, TRUE) == JPEG_HEADER_OK;
}

bool Start(Decompressor& jpeg) {
    if (setjmp(jpeg.errors.back) != 0) {
        return false;
    }
    return jpeg_start_decompress(&jpeg.info) == TRUE;
}

bool ReadRows(Decompressor& jpeg, std::uint8_t* pixels, std::size_t rowBytes) {
    if (setjmp(jpeg.errors.back) != 0) {
        return false;
    }
    while (jpeg.info.output_scanline < jpeg.info.output_height) {
        JSAMPROW row = pixels + jpeg.info.output_scanline * rowBytes;
        jpeg_read_scanlines(&jpeg.info, &row, 1);
    }
    return true;
}

// The coefficients of the whole image, which the library keeps when the image comes in several
// scans (progressive, or its components one after another); nothing beyond a few rows otherwise.
std::uint64_t WholeImageBytes(const jpeg_decompress_struct& info) {
    if (!info.progressive_mode && info.comps_in_scan == info.num_components) {
        return 0;
    }
    std::uint64_t bytes = 0;
    for (int i = 0; i < info.num_components; ++i) {
        bytes += std::uint64_t{info.comp_info[i].width_in_blocks} * info.comp_info[i].height_in_blocks * sizeof(JBLOCK);
    }
    return bytes;
}

// a x b / 255, rounded.
std::uint8_t Product(unsigned a, unsigned b) {
    const unsigned t = a * b + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Ink on white: each colour's share of light is what its ink and the black ink let through.
// Adobe's files store the inks inverted (0 for full ink); others store them as they are.
void InkToLight(std::span<std::uint8_t> pixels, bool invertedInk) {
    const unsigned flip = invertedInk ? 0 : 255;
    for (std::size_t at = 0; at + 3 < pixels.size(); at += 4) {
        const unsigned black = pixels[at + 3] ^ flip;
        for (std::size_t i = 0; i < 3; ++i) {
            pixels[at + i] = Product(pixels[at + i] ^ flip, black);
        }
        pixels[at + 3] = 255;
    }
}

}  // namespace

RgbaImage DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    Decompressor jpeg;
    jpeg_decompress_struct& info = jpeg.info;
    if (!ReadHeader(jpeg, bytes.data(), bytes.size())) {
        // A frame header too large for the limits is refused for its size, whatever follows it.
        if (info.image_width != 0 && info.image_height != 0) {
            CheckImageLimits(info.image_width, info.image_height, 0, limits);
        }
        RefuseDamagedImage(jpeg.errors.reason[0] != 0 ? jpeg.errors.reason : "no image");
    }
    const std::uint64_t width = info.image_width;
    const std::uint64_t height = info.image_height;
    CheckImageLimits(width, height, WholeImageBytes(info), limits);
    bool ink = false;
    switch (info.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            info.out_color_space = JCS_EXT_RGBA;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            info.out_color_space = JCS_CMYK;
            ink = true;
            break;
        default:
            RefuseDamagedImage("unsupported JPEG colour space");
    }
    // What is left for the library once the pixels have their memory; beyond it, it gives up (0
    // would mean no limit).
    info.mem->max_memory_to_use =
        static_cast<long>(std::clamp<std::uint64_t>(limits.maxDecodeBytes - width * height * 4, 1, LONG_MAX));
    if (!Start(jpeg)) {
        if (jpeg.errors.outOfMemory) {
            RefuseForDecodeMemory(width, height, limits);
        }
        RefuseDamagedImage(jpeg.errors.reason);
    }
    if (info.output_width != width || info.output_height != height || info.output_components != 4) {
        RefuseDamagedImage("inconsistent size");
    }
    RgbaImage image = BlankImage(width, height);
    if (!ReadRows(jpeg, image.pixels.data(), static_cast<std::size_t>(width) * 4)) {
        if (jpeg.errors.outOfMemory) {
            RefuseForDecodeMemory(width, height, limits);
        }
        RefuseDamagedImage(jpeg.errors.reason);
    }
    if (ink) {
        InkToLight(image.pixels, info.saw_Adobe_marker == TRUE);
    }
    return image;
}

}  // namespace Platform
