#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "platform/memory/locked_pool.h"

namespace {

// The pool's storage, and the standard allocator's for comparison.
struct PoolSource {
    Platform::LockedPool pool;
    void* Allocate(std::size_t bytes) { return pool.Allocate(bytes); }
    void Release(void* data, std::size_t) { pool.Release(data); }
};
struct StandardSource {
    std::allocator<std::byte> allocator;
    void* Allocate(std::size_t bytes) { return allocator.allocate(bytes); }
    void Release(void* data, std::size_t bytes) { allocator.deallocate(static_cast<std::byte*>(data), bytes); }
};

// An import: a file's lines of varying length held at once (thousands of blocks from a few bytes
// to a few KiB), some replaced while they are read, then all given back.
template <typename Source>
void BM_ImportPattern(benchmark::State& state) {
    Source source;
    std::mt19937 random(5);
    std::vector<std::size_t> sizes(4000);
    for (std::size_t& size : sizes) {
        size = random() % 8 == 0 ? 256 + random() % 8000 : 8 + random() % 120;
    }
    std::vector<void*> blocks(sizes.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            blocks[i] = source.Allocate(sizes[i]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (std::size_t i = 0; i < sizes.size(); i += 3) {
            source.Release(blocks[i], sizes[i]);
            blocks[i] = source.Allocate(sizes[i] * 2);
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            source.Release(blocks[i], i % 3 == 0 ? sizes[i] * 2 : sizes[i]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sizes.size() * 4 / 3));
}
BENCHMARK(BM_ImportPattern<PoolSource>);
BENCHMARK(BM_ImportPattern<StandardSource>);

// A renderer that takes a frame of a 120x30 window (20 bytes a cell) and its output each time.
template <typename Source>
void BM_FramePattern(benchmark::State& state) {
    Source source;
    constexpr std::size_t kFrame = 120 * 30 * 20;
    for (auto _ : state) {
        void* frame = source.Allocate(kFrame);
        void* output = source.Allocate(4096);
        benchmark::DoNotOptimize(frame);
        benchmark::DoNotOptimize(output);
        source.Release(output, 4096);
        source.Release(frame, kFrame);
    }
}
BENCHMARK(BM_FramePattern<PoolSource>);
BENCHMARK(BM_FramePattern<StandardSource>);

}  // namespace
