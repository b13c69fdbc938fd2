/*
 * Tells image content from other content by its leading bytes alone; under four bytes is never an
 * image.
 */
#include "exchange/files/image_file_signature.h"

#include "platform/image/image_signature.h"

namespace Program {

bool LooksLikeImageFile(std::span<const std::uint8_t> content) {
    return content.size() >= 4 && Platform::ImageFormatOf(content).has_value();
}

}  // namespace Program
