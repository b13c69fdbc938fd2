#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

// Overwrites the bytes with zeros in a way the optimiser cannot remove.
void SecureWipe(void* data, std::size_t size) noexcept;
void SecureWipe(std::span<std::uint8_t> bytes) noexcept;

}  // namespace Platform
