// Image loading and QR decoding of arbitrary file content: the signature test, the header's size
// limit, the image library and the QR search must refuse or decode every input without crashing.
// The pixel limit is lower than the program's so that each input stays fast.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>

#include "platform/errors.h"
#include "exchange/qr_image_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kMaxPixels = 512 * 512;
    try {
        const std::optional<std::string> text = Program::DecodeQrImageData(std::span(data, size), kMaxPixels);
        if (text && text->empty()) {
            std::abort();
        }
    } catch (const Program::FormatError&) {
    }
    return 0;
}
