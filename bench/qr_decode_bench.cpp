#include <benchmark/benchmark.h>

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "exchange/passwords/encrypted_container.h"
#include "exchange/qr/qr_code_png.h"
#include "exchange/qr/qr_image_decoding.h"
#include "platform/image/image_loader.h"
#include "platform/image/luminance.h"
#include "platform/text/base64.h"

// QR import speed on the two kinds of image users give it: an exported 24-word encrypted PNG and
// a 4000 x 3000 photograph of it. Both files are left in $TAVROLIN_QR_BENCH_DIR (default
// /tmp/tavrolin-qr-bench) so that bench/qr_decode_vs_zbarimg.sh can time zbarimg on the same files.
namespace {

std::filesystem::path BenchFolder() {
    const char* folder = std::getenv("TAVROLIN_QR_BENCH_DIR");
    return folder != nullptr ? folder : "/tmp/tavrolin-qr-bench";
}

// The longest 24-word sentence: every word eight letters, as in the biggest real payload.
std::string LongestSentence() {
    std::string sentence;
    int words = 0;
    for (const std::string& word : Program::bip39Words) {
        if (word.size() == 8 && words < 24) {
            sentence += (words++ == 0 ? "" : " ") + word;
        }
    }
    return sentence;
}

// The code printed on paper and photographed with a 12-megapixel camera: turned by 8 degrees,
// about 9 pixels a module, on an unevenly lit grainy background, slightly blurred, saved as JPEG.
void WritePhotograph(const Platform::RgbaImage& code, const std::string& path) {
    constexpr int kWidth = 4000;
    constexpr int kHeight = 3000;
    const Platform::SecureBytes source = Platform::ComputeLuminance(code);
    const double scale = 9.0 / Program::kQrPixelsPerModule;
    const double angle = 8.0 * 3.14159265358979 / 180.0;
    const double centreX = 2300;
    const double centreY = 1400;
    std::mt19937 random(42);
    std::uniform_int_distribution<int> grain(-14, 14);
    std::vector<std::uint8_t> photo(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double light = 0.6 + 0.4 * std::cos((x - 2600.0) / 2600.0) * std::cos((y - 900.0) / 2400.0);
            double value = 80 + 40.0 * x / kWidth + 30.0 * y / kHeight;
            // Back into the code's own pixels: undo the turn and the scale.
            const double dx = (x - centreX) / scale;
            const double dy = (y - centreY) / scale;
            const double u = std::cos(angle) * dx + std::sin(angle) * dy + code.width / 2.0;
            const double v = -std::sin(angle) * dx + std::cos(angle) * dy + code.height / 2.0;
            if (u >= -60 && v >= -60 && u < code.width + 60 && v < code.height + 60) {
                value = 235;
                if (u >= 0 && v >= 0 && u < code.width && v < code.height) {
                    value = source[static_cast<std::size_t>(v) * code.width + static_cast<std::size_t>(u)] < 128 ? 35 : 235;
                }
            }
            photo[static_cast<std::size_t>(y) * kWidth + x] =
                static_cast<std::uint8_t>(std::clamp(value * light + grain(random), 0.0, 255.0));
        }
    }
    // A 3 x 3 box blur for the lens.
    std::vector<std::uint8_t> blurred(photo);
    for (int y = 1; y + 1 < kHeight; ++y) {
        for (int x = 1; x + 1 < kWidth; ++x) {
            int sum = 0;
            for (int j = -1; j <= 1; ++j) {
                for (int i = -1; i <= 1; ++i) {
                    sum += photo[static_cast<std::size_t>(y + j) * kWidth + (x + i)];
                }
            }
            blurred[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint8_t>(sum / 9);
        }
    }
    if (stbi_write_jpg(path.c_str(), kWidth, kHeight, 1, blurred.data(), 85) == 0) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Writes both images once per run of the program.
struct BenchImages {
    std::string png;
    std::string photo;

    BenchImages() {
        Program::Initialize();
        const std::filesystem::path folder = BenchFolder();
        std::filesystem::create_directories(folder);
        png = (folder / "encrypted_24.png").string();
        photo = (folder / "encrypted_24_photo.jpg").string();
        const std::string sentence = LongestSentence();
        const Platform::SecureBytes container =
            Program::EncryptAES(Platform::BytesOf(sentence), "qmzrtpvk7wqmzrtpvk7w");
        const Platform::SecureBytes image = Program::RenderQrCodePng("TVRQR02:" + Platform::EncodeBase64(container));
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                   static_cast<std::streamsize>(image.size()));
        WritePhotograph(Platform::DecodeImage(std::span(image), Program::kMaxQrImagePixels, Program::kMaxQrImageDecodeBytes), photo);
    }
};

const BenchImages& Images() {
    static const BenchImages images;
    return images;
}

void Decode(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        const Platform::QrSearchOutcome outcome = Program::DecodeQrImage(path);
        if (outcome.end != Platform::QrSearchEnd::Found || !outcome.text.starts_with("TVRQR02:")) {
            state.SkipWithError("the QR code was not read");
            break;
        }
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_DecodeQrImage_ExportedPng(benchmark::State& state) { Decode(state, Images().png); }
BENCHMARK(BM_DecodeQrImage_ExportedPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeQrImage_Photograph4000x3000(benchmark::State& state) { Decode(state, Images().photo); }
BENCHMARK(BM_DecodeQrImage_Photograph4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The image loader alone, in this process, in processor time: the share of the import that the
// decoding libraries take.
void Load(benchmark::State& state, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        const Platform::RgbaImage image =
            Platform::DecodeImage(bytes, Program::kMaxQrImagePixels, Program::kMaxQrImageDecodeBytes);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}

void BM_DecodeImage_ExportedPng(benchmark::State& state) { Load(state, Images().png); }
BENCHMARK(BM_DecodeImage_ExportedPng)->Unit(benchmark::kMillisecond);

void BM_DecodeImage_Photograph4000x3000(benchmark::State& state) { Load(state, Images().photo); }
BENCHMARK(BM_DecodeImage_Photograph4000x3000)->Unit(benchmark::kMillisecond);

}  // namespace
