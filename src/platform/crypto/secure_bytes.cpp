/*
 * Keeps secret bytes from lingering in memory: each path that drops or outgrows storage wipes the
 * bytes first. Moves take the other object's buffer and leave it empty, so only one owner ever
 * holds the secret. Append grows into a fresh buffer itself, so the old one can be wiped before it
 * is released.
 */
#include "platform/crypto/secure_bytes.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <string>
#include <utility>

namespace Platform {

// A zero-length span is skipped and never reaches OPENSSL_cleanse.
void SecureWipe(std::span<std::uint8_t> bytes) noexcept {
    if (!bytes.empty()) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
    }
}

void SecureWipe(std::string& text) noexcept {
    // Earlier, longer contents may linger past the current size: wipe the whole capacity.
    text.resize(text.capacity());
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

// Zero-filled, so the buffer starts out holding no secret.
SecureBytes::SecureBytes(std::size_t size) : bytes_(size, 0) {}

SecureBytes::SecureBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

SecureBytes SecureBytes::FromText(std::string_view text) {
    SecureBytes result;
    result.Append(text);
    return result;
}

// The moved-from vector is cleared, so the other object holds no bytes and its destructor wipes
// nothing.
SecureBytes::SecureBytes(SecureBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {
    other.bytes_.clear();
}

SecureBytes& SecureBytes::operator=(SecureBytes&& other) noexcept {
    if (this != &other) {
        // The bytes held until now are wiped before the new buffer takes their place.
        Wipe();
        bytes_ = std::move(other.bytes_);
        other.bytes_.clear();
    }
    return *this;
}

SecureBytes::~SecureBytes() { Wipe(); }

void SecureBytes::Wipe() noexcept {
    SecureWipe(std::span<std::uint8_t>(bytes_));
    bytes_.clear();
}

void SecureBytes::Append(std::span<const std::uint8_t> bytes) {
    // Growth is done by hand: letting insert reallocate would free the old storage unwiped. For
    // example, with size 3, capacity 4 and 5 new bytes, 8 exceeds 4, so 8 bytes are reserved, the
    // 3 copied, and the old ones wiped.
    if (bytes_.size() + bytes.size() > bytes_.capacity()) {
        std::vector<std::uint8_t> grown;
        grown.reserve(std::max(bytes_.size() + bytes.size(), bytes_.capacity() * 2));
        grown.insert(grown.end(), bytes_.begin(), bytes_.end());
        Wipe();
        bytes_ = std::move(grown);
    }
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void SecureBytes::Append(std::string_view text) {
    Append(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace Platform
