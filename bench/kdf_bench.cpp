#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "exchange/passwords/encrypted_container.h"

namespace {

// One container key: what every export and every decryption attempt waits for. Both lanes run
// in the calling thread.
void BM_DeriveArgon2idKey(benchmark::State& state) {
    const std::vector<std::uint8_t> salt(16, 0x5A);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Program::DeriveArgon2idKey("correct horse battery staple", salt));
    }
}
BENCHMARK(BM_DeriveArgon2idKey)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
