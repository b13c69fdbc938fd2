/*
 * Base58Encode turns bytes into Base58 text by dividing the bytes, read as one big-endian number,
 * by 58 again and again. Base58CheckEncode first appends the first four bytes of a double SHA-256
 * of the payload, then passes the whole buffer to Base58Encode. The hashes, the joined buffer and
 * the work copy are all SecureBytes.
 */
#include "core/base58.h"

#include <algorithm>
#include <string_view>

#include "platform/memory/secure_containers.h"
#include "platform/crypto/sha256.h"

namespace Program {

namespace {

// Digit d is written as kAlphabet[d], so '1' is digit zero; that is why each leading zero byte
// becomes a '1'.
constexpr std::string_view kAlphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr std::size_t kChecksumSize = 4;

}  // namespace

Platform::SecureString Base58CheckEncode(std::span<const std::uint8_t> payload) {
    Platform::SecureBytes firstHash(Platform::kSha256Size);
    Platform::SecureBytes secondHash(Platform::kSha256Size);
    Platform::Sha256(payload, std::span(firstHash).first<Platform::kSha256Size>());
    Platform::Sha256(firstHash, std::span(secondHash).first<Platform::kSha256Size>());
    Platform::SecureBytes buffer(payload.size() + kChecksumSize);
    std::copy(payload.begin(), payload.end(), buffer.data());
    // Only the first kChecksumSize bytes of the second digest follow the payload.
    std::copy_n(secondHash.data(), kChecksumSize, buffer.data() + payload.size());
    return Base58Encode(buffer);
}

Platform::SecureString Base58Encode(std::span<const std::uint8_t> data) {
    // The number of leading zero bytes. When every byte is zero, it equals the size, the loop
    // never runs and the result is all '1's.
    const auto zeros = static_cast<std::size_t>(
        std::find_if(data.begin(), data.end(), [](std::uint8_t b) { return b != 0; }) - data.begin());
    Platform::SecureBytes work = Platform::BytesOf(data);
    Platform::SecureString text;
    // log(256) / log(58) < 1.38: reserved once.
    text.reserve(data.size() * 138 / 100 + 1);
    std::size_t start = zeros;
    while (start < work.size()) {
        // Divide the big-endian number in work[start..] by 58 in place; the remainder is the next
        // digit, least significant first.
        unsigned remainder = 0;
        for (std::size_t i = start; i < work.size(); ++i) {
            // The remainder is at most 57, so value is at most 57 * 256 + 255 = 14847 and fits in
            // an unsigned.
            const unsigned value = remainder * 256 + work[i];
            work[i] = static_cast<std::uint8_t>(value / 58);
            remainder = value % 58;
        }
        text.push_back(kAlphabet[remainder]);
        // Skip the quotient bytes that have become zero, so the loop ends once the whole quotient
        // is zero.
        while (start < work.size() && work[start] == 0) {
            ++start;
        }
    }
    // Appended before the reverse so the '1's end up in front. For {0x00, 0x3B}: 59 gives digit 1
    // and quotient 1, then 1 gives digit 1, so the text is "22", then "221", then "122".
    text.append(zeros, '1');
    std::reverse(text.begin(), text.end());
    return text;
}

}  // namespace Program
