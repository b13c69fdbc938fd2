/*
 * Measures the frame renderer's time and output size in two cases on the same filled 120x30
 * buffer. The first keeps one buffer, frame and renderer across iterations, so each render follows
 * the one before and only four digits differ. The second starts a fresh renderer each iteration.
 * Both report the last frame's byte count as bytes_per_frame.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/console/frame_renderer.h"

namespace {

using Platform::Frame;
using Platform::FrameRenderer;
using Platform::ScreenBuffer;

// A 120x30 window full of text, as a busy screen would be.
ScreenBuffer FilledBuffer() {
    ScreenBuffer buffer(120, 30, 9001);
    // Each row's letter follows its index: row 0 is 'a', row 25 'z', row 26 'a' again.
    for (int row = 0; row < 29; ++row) {
        buffer.Write(std::u32string(119, static_cast<char32_t>(U'a' + row % 26)) + U"\n");
    }
    buffer.SetCursor(0, 0);
    // "Number: " is eight cells long, so the digits start at column 8, where the loop below
    // rewrites them.
    buffer.Write(U"Number: 1000");
    return buffer;
}

// Goal: a frame in which four digits of row 0 changed costs at most 40 bytes.
void BM_RenderFourChangedDigits(benchmark::State& state) {
    ScreenBuffer buffer = FilledBuffer();
    FrameRenderer renderer;
    Frame frame;
    frame.Fill(buffer, false);
    // This first render, outside the timed loop, pays for drawing the whole screen.
    renderer.Render(frame);
    int number = 1000;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Adding 1111 changes all four digits.
        number = number + 1111 > 9999 ? number + 1111 - 9000 : number + 1111;
        const std::string digits = std::to_string(number);
        buffer.SetCursor(8, 0);
        buffer.Write(std::u32string(digits.begin(), digits.end()));
        frame.Fill(buffer, false);
        const std::string_view out = renderer.Render(frame);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderFourChangedDigits);

void BM_RenderFullRedraw(benchmark::State& state) {
    ScreenBuffer buffer = FilledBuffer();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new renderer each iteration, so no earlier render is carried into this one.
        FrameRenderer renderer;
        const std::string_view out = renderer.Render(Frame::FromBuffer(buffer, true));
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderFullRedraw);

}  // namespace
