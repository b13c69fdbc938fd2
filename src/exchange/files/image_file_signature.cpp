#include "exchange/files/image_file_signature.h"

#include <algorithm>
#include <array>

namespace Program {

namespace {

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> content, const std::array<std::uint8_t, N>& signature) {
    return content.size() >= N && std::equal(signature.begin(), signature.end(), content.begin());
}

constexpr std::array<std::uint8_t, 8> kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 2> kBmp = {'B', 'M'};
constexpr std::array<std::uint8_t, 6> kGif87a = {'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89a = {'G', 'I', 'F', '8', '9', 'a'};

}  // namespace

bool LooksLikeImageFile(std::span<const std::uint8_t> content) {
    if (content.size() < 4) {
        return false;
    }
    return StartsWith(content, kPng) || StartsWith(content, kJpeg) || StartsWith(content, kBmp) ||
           StartsWith(content, kGif87a) || StartsWith(content, kGif89a);
}

}  // namespace Program
