#pragma once

#include <cstdint>
#include <span>

#include "platform/image/decoded_image.h"

// Loading of PNG, JPEG, BMP and GIF images (the first frame of a GIF) into 8-bit RGBA pixels.
// No colour management: the stored sample values are taken as they are.
namespace Platform {

// Decodes the image in the bytes with the decoder of its format: libspng, libjpeg-turbo, giflib,
// or the program's own BMP reader. Data that does not start with the signature of one of the four
// formats is refused without being parsed. The decoders work from the bytes in memory alone: they
// open no file, start no thread, write nothing and make no system call but for memory, so the
// decoding can run confined to exactly that. An image of more than maxPixels pixels, or whose
// pixels (4 bytes each) with the decoder's memory for the whole image (a progressive JPEG's
// coefficients) would take more than maxDecodeBytes, is refused from its header, with its size
// named, before the memory for its pixels is taken; the libraries' own limits bound the rest. So a
// small file cannot make the loader allocate without bound. Raises FormatError, with the reason,
// for an image that is too large, damaged or of an unsupported kind.
RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, std::uint64_t maxDecodeBytes);

}  // namespace Platform
