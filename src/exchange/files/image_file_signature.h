#pragma once

#include <cstdint>
#include <span>

namespace Program {

// True when the content (an absent buffer is an empty span) starts with the signature of a PNG,
// JPEG, BMP or GIF (87a or 89a) file. Content of fewer than 4 bytes is never an image. Only the
// bytes decide; file names and extensions are never looked at.
bool LooksLikeImageFile(std::span<const std::uint8_t> content);

}  // namespace Program
