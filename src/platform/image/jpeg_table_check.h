#pragma once

#include <cstdint>
#include <span>

namespace Platform {

// False when a JPEG's Huffman table segment declares more than 256 codes in one table. The image
// library (version 2.27) writes such a table's code lengths and values past the end of its
// 257- and 256-entry arrays before it notices the damage, so these files must never reach it.
// The segments are walked as the library walks them: by their lengths, through entropy-coded data
// to the next marker, and through a table segment table by table whatever its declared length.
// Data that is no JPEG, or is damaged in another way, passes: the library refuses it itself.
bool JpegHuffmanTablesFit(std::span<const std::uint8_t> bytes);

}  // namespace Platform
