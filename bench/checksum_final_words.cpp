// GetChecksumValidFinalWords runs once each time the entry of a last word begins on the
// verification screen; the goal is well under a millisecond for 11 and 23 first words.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

void FinalWords(benchmark::State& state) {
    Program::Initialize();
    const auto firstCount = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> firstWords;
    for (std::size_t i = 0; i < firstCount; ++i) {
        firstWords.push_back(Program::bip39Words[(i * 389 + 17) % Program::bip39Words.size()]);
    }
    const auto total = static_cast<std::int32_t>(firstCount + 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(firstWords), total));
    }
}

BENCHMARK(FinalWords)->Arg(11)->Arg(23)->Unit(benchmark::kMicrosecond);

}  // namespace
