#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Overwrites the bytes with zeros in a way the optimiser cannot remove.
void SecureWipe(std::span<std::uint8_t> bytes) noexcept;
void SecureWipe(std::string& text) noexcept;

// Owner of a secret byte buffer: wiped on Wipe(), on destruction and before every reallocation,
// so the bytes are gone on every path out of the code that holds them. Moves only; a secret is
// never copied by accident.
class SecureBytes {
public:
    SecureBytes() = default;
    explicit SecureBytes(std::size_t size);
    explicit SecureBytes(std::span<const std::uint8_t> bytes);
    static SecureBytes FromText(std::string_view text);

    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;
    SecureBytes(SecureBytes&& other) noexcept;
    SecureBytes& operator=(SecureBytes&& other) noexcept;
    ~SecureBytes();

    // Wipes the bytes and leaves the buffer empty.
    void Wipe() noexcept;
    // Appends bytes; when the buffer must grow, the old storage is wiped before it is released.
    void Append(std::span<const std::uint8_t> bytes);
    void Append(std::string_view text);

    std::uint8_t* data() noexcept { return bytes_.data(); }
    const std::uint8_t* data() const noexcept { return bytes_.data(); }
    std::size_t size() const noexcept { return bytes_.size(); }
    bool empty() const noexcept { return bytes_.empty(); }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
    std::span<std::uint8_t> span() noexcept { return bytes_; }
    std::span<const std::uint8_t> span() const noexcept { return bytes_; }
    operator std::span<const std::uint8_t>() const noexcept { return bytes_; }
    std::string_view view() const noexcept {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace Platform
