// DeriveBip39Seed against a direct call of the library's PBKDF2 with the same inputs: the
// normalisation and buffer handling around it should cost less than 10%.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/program_state.h"
#include "core/seed_derivation.h"
#include "support/secure_values.h"

namespace {

constexpr const char* kSentence =
    "void come effort suffer camp survey warrior heavy shoot primary clutch crush open amazing screen "
    "patrol group space point ten exist slush involve unfold";
constexpr const char* kPassphrase = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e";
// The same passphrase in NFKD form, as the direct call must be given it.
constexpr const char* kSaltNfkd = "mnemonicCre\xCC\x80me bru\xCC\x82le\xCC\x81" "e";

void SetUpMnemonic() {
    Program::Initialize();
    Program::mnemonicWords.clear();
    std::string sentence = kSentence;
    for (std::size_t start = 0; start < sentence.size();) {
        const std::size_t end = std::min(sentence.find(' ', start), sentence.size());
        Program::mnemonicWords.emplace_back(sentence.substr(start, end - start));
        start = end + 1;
    }
    Program::bip39Passphrase = kPassphrase;
}

void DeriveBip39Seed(benchmark::State& state) {
    SetUpMnemonic();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Program::DeriveBip39Seed());
    }
}

void DirectPbkdf2(benchmark::State& state) {
    const std::string password = kSentence;
    const std::string salt = kSaltNfkd;
    std::array<unsigned char, 64> seed{};
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 2048,
                          EVP_sha512(), static_cast<int>(seed.size()), seed.data());
        benchmark::DoNotOptimize(seed);
    }
}

BENCHMARK(DeriveBip39Seed)->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectPbkdf2)->Unit(benchmark::kMicrosecond);

}  // namespace
