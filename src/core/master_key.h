#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/memory/secure_containers.h"

namespace Program {

// The BIP-32 master extended private key of the seed (its bytes are not changed),
// serialised for the main network in Base58Check: 111 characters beginning with "xprv". Raises
// CryptographicError "BIP-32 master key derivation produced an invalid secp256k1 private key."
// when the derived key is zero or not below the group order; every intermediate buffer is wiped
// on every way out.
Platform::SecureString DeriveBip32MasterExtendedPrivateKey(std::span<const std::uint8_t> seed);

// True exactly when the key is present, 32 bytes long, not zero and, read big-endian, below the
// order n of the secp256k1 group.
bool IsValidSecp256k1PrivateKey(std::optional<std::span<const std::uint8_t>> key);

}  // namespace Program
