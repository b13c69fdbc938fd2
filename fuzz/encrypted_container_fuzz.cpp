// Container input handling: the magic test, the split into parts and the GCM open of whatever the
// parts hold. A full decryption costs a 64 MiB Argon2id run, far too slow per input, so parsed
// containers are opened with a fixed key; only inputs shorter than a container go through
// DecryptArgon2AesGcm, which must refuse them before it derives anything.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/errors.h"
#include "core/program_state.h"
#include "exchange/passwords/encrypted_container.h"
#include "platform/crypto/aes_gcm.h"
#include "platform/memory/secure_containers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = (Program::Initialize(), true);
    (void)initialized;
    const std::span<const std::uint8_t> input(data, size);

    const bool hasMagic = Program::HasEncryptedFileMagic(input);
    if (hasMagic != (size >= 8 && std::equal(input.begin(), input.begin() + 8, Program::encryptedFileMagic.begin()))) {
        std::abort();
    }

    if (size < Program::kContainerHeaderSize) {
        try {
            Program::DecryptArgon2AesGcm(input, "password");
            std::abort();
        } catch (const Program::CryptographicError&) {
        }
        return 0;
    }

    const Program::EncryptedContainerParts parts = Program::SplitEncryptedContainer(input);
    if (parts.salt.size() != 16 || parts.nonce.size() != 12 || parts.tag.size() != 16 ||
        parts.ciphertext.size() != size - Program::kContainerHeaderSize) {
        std::abort();
    }
    static const std::uint8_t key[32] = {1, 2, 3, 4, 5, 6, 7, 8};
    Platform::SecureBytes plaintext(parts.ciphertext.size());
    try {
        Platform::AesGcmOpen(key, parts.nonce, Program::encryptedFileMagic, parts.ciphertext, parts.tag,
                             std::span(plaintext));
    } catch (const Program::CryptographicError&) {
        for (std::uint8_t b : std::span(plaintext)) {
            if (b != 0) {
                std::abort();
            }
        }
    }
    return 0;
}
