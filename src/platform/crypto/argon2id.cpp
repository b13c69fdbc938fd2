#include "platform/crypto/argon2id.h"

#include <argon2.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/crypto/argon2id_memory.h"
#include "platform/errors.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

void Argon2idHash(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                  std::uint32_t passes, std::uint32_t memoryKiB, std::uint32_t lanes,
                  std::span<std::uint8_t> out) {
    if (out.size() > UINT32_MAX || password.size() > UINT32_MAX || salt.size() > UINT32_MAX) {
        SecureWipe(out);
        throw Program::CryptographicError("Argon2id key derivation failed: input too long.");
    }
    argon2_context context{};
    context.out = out.data();
    context.outlen = static_cast<std::uint32_t>(out.size());
    // The library takes non-const pointers but only reads password and salt without the clear flags.
    context.pwd = const_cast<std::uint8_t*>(password.data());
    context.pwdlen = static_cast<std::uint32_t>(password.size());
    context.salt = const_cast<std::uint8_t*>(salt.data());
    context.saltlen = static_cast<std::uint32_t>(salt.size());
    context.t_cost = passes;
    context.m_cost = memoryKiB;
    context.lanes = lanes;
    // One thread, the caller's: the library would start a thread per lane for every slice, and
    // the stacks it leaves behind keep the last block of each lane, from which the tag follows.
    // Here those temporaries lie in the caller's stack, which its stack wipe covers.
    context.threads = 1;
    context.version = ARGON2_VERSION_13;
    context.allocate_cbk = AllocateArgon2idMemory;
    context.free_cbk = FreeArgon2idMemory;
    context.flags = ARGON2_DEFAULT_FLAGS;

    const int result = argon2_ctx(&context, Argon2_id);
    if (result != ARGON2_OK) {
        SecureWipe(out);
        throw Program::CryptographicError(std::string("Argon2id key derivation failed: ") +
                                          argon2_error_message(result));
    }
}

}  // namespace Platform
