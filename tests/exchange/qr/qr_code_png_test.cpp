/*
 * Checks that the QR PNG renderer writes a well-formed bilevel PNG whose modules match the
 * encoder's symbol, and that it picks the smallest level-Q version. Both the program's own decoder
 * and the external zbarimg tool must read each payload back. Plain mnemonic sentences and
 * encrypted-container texts come from fixed seeds, so every run renders the same images.
 * FewestBits works out the best segmentation cost on its own, and SmallestVersion compares that
 * cost with a table of level-Q capacities. Each fixture test first initialises program state and
 * then renders, in turn, into one reused scratch file.
 */
#include "exchange/qr/qr_code_png.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/secure_values.h"
#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "exchange/qr/qr_image_decoding.h"
#include "platform/image/qr_symbol.h"
#include "platform/text/base64.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"
#include "support/qr_search_outcomes.h"

namespace {

// Puts one space between words, with none before the first or after the last; an empty list gives
// an empty string.
std::string Join(const std::vector<std::string>& words) {
    std::string sentence;
    for (const std::string& word : words) {
        sentence += (sentence.empty() ? "" : " ") + word;
    }
    return sentence;
}

// Mnemonic sentences of each length: random ones and the longest possible (eight-letter words).
std::vector<std::string> PlainPayloads() {
    // A fixed seed gives the same sentences on every run, so a failing payload can be reproduced.
    std::mt19937 random(1234);
    std::vector<std::string> payloads;
    for (const int words : {12, 18, 24}) {
        for (int round = 0; round < 3; ++round) {
            // One element per entropy bit, 32 bits for each 3 words: 12, 18 and 24 words take 128,
            // 192 and 256 bits.
            std::vector<std::int32_t> bits(static_cast<std::size_t>(words) / 3 * 32);
            for (std::int32_t& bit : bits) {
                // Only the generator's lowest bit is used, so each element is 0 or 1.
                bit = static_cast<std::int32_t>(random() & 1);
            }
            payloads.push_back(Join(TestData::PlainWordsOf(Program::BuildMnemonicFromEntropyBits(bits))));
        }
        std::vector<std::string> longest;
        for (const std::string& word : Program::bip39Words) {
            // Takes eight-letter list words in list order until the count is reached, so the
            // sentence is the same on every run.
            if (word.size() == 8 && longest.size() < static_cast<std::size_t>(words)) {
                longest.push_back(word);
            }
        }
        payloads.push_back(Join(longest));
    }
    return payloads;
}

// Encrypted payloads of containers for sentences of 47 to 215 characters: the prefix, then the
// Base64 of the magic and random bytes.
std::vector<std::string> EncryptedPayloads() {
    // Fixed seed, so the filler bytes and therefore the payloads repeat from run to run.
    std::mt19937 random(99);
    std::vector<std::string> payloads;
    for (const std::size_t sentenceLength : {47u, 107u, 71u, 161u, 95u, 150u, 215u}) {
        std::vector<std::uint8_t> container(Program::encryptedFileMagic.begin(), Program::encryptedFileMagic.end());
        // The container is the magic padded with random bytes up to 52 more bytes than the
        // sentence length; for example, 47 gives 99 bytes.
        while (container.size() < 52 + sentenceLength) {
            container.push_back(static_cast<std::uint8_t>(random()));
        }
        // Base64 turns 99 bytes into 132 characters, so the 47-character case gives an 8 + 132 =
        // 140-character payload.
        payloads.push_back("TVRQR02:" + std::string(Platform::EncodeBase64(container)));
    }
    return payloads;
}

// Fewest bits of any numeric/alphanumeric/byte segmentation of the text for a version, by
// dynamic programming over every split: the independent yardstick for the encoder's choice.
std::size_t FewestBits(const std::string& text, int version) {
    // Versions 1 to 9, 10 to 26 and 27 to 40 pick column 0, 1 or 2 of the count widths below.
    const int range = version <= 9 ? 0 : version <= 26 ? 1 : 2;
    // Rows are numeric, alphanumeric and byte mode, the mode numbers 0, 1 and 2 that segmentBits
    // and the loop use.
    const int countBits[3][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
    const auto isNumeric = [](char c) { return c >= '0' && c <= '9'; };
    // Digits, upper-case letters and nine symbols; lower-case letters therefore fall to byte mode.
    const auto isAlphanumeric = [&](char c) {
        return isNumeric(c) || (c >= 'A' && c <= 'Z') || std::string_view(" $%*+-./:").find(c) != std::string_view::npos;
    };
    const auto segmentBits = [&](int mode, std::size_t n) -> std::size_t {
        // Every segment pays 4 mode bits plus its character-count field.
        const std::size_t header = 4 + static_cast<std::size_t>(countBits[mode][range]);
        if (mode == 0) {
            // Numeric mode packs 3 digits in 10 bits, a trailing pair in 7 and a trailing digit in
            // 4: 5 digits at version 1 cost 4 + 10 + 10 + 7 = 31 bits.
            return header + n / 3 * 10 + (n % 3 == 2 ? 7 : n % 3 == 1 ? 4 : 0);
        }
        if (mode == 1) {
            // Alphanumeric mode packs pairs in 11 bits and a lone last character in 6.
            return header + n / 2 * 11 + (n % 2) * 6;
        }
        return header + 8 * n;
    };
    const std::size_t none = std::numeric_limits<std::size_t>::max();
    // best[i] is the fewest bits that encode the first i characters; none marks a prefix not yet
    // reached.
    std::vector<std::size_t> best(text.size() + 1, none);
    best[0] = 0;
    for (std::size_t end = 1; end <= text.size(); ++end) {
        // Tries every last segment [start, end) in every mode, keeping the cheapest total; this
        // takes cubic time in the text length.
        for (std::size_t start = end; start-- > 0;) {
            for (int mode = 0; mode < 3; ++mode) {
                const bool fits = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start),
                                              text.begin() + static_cast<std::ptrdiff_t>(end), [&](char c) {
                                                  return mode == 2 || (mode == 1 ? isAlphanumeric(c) : isNumeric(c));
                                              });
                // The guard keeps the maximum from being added to; byte mode fits any character,
                // so each earlier prefix has in fact been reached.
                if (fits && best[start] != none) {
                    best[end] = std::min(best[end], best[start] + segmentBits(mode, end - start));
                }
            }
        }
    }
    // An empty text costs 0 bits.
    return best[text.size()];
}

// Runs zbarimg on the image and returns its raw standard output; errors go to /dev/null, so a
// failed read shows up as an empty or different string.
std::string Zbarimg(const std::string& path) {
    // The path is wrapped in single quotes, so it must not contain one.
    const std::string command = "zbarimg -q --raw '" + path + "' 2>/dev/null";
    // With pclose as the deleter, the child process is waited for when the pipe leaves scope.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns 0 at the end of the output.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        output.append(buffer, got);
    }
    return output;
}

// Fixture that gives each test initialised program state and a scratch folder for the rendered
// files.
class QrCodePng : public testing::Test {
protected:
    // Runs before each test, ahead of any payload generation, rendering or decoding.
    void SetUp() override { Program::Initialize(); }

    // Renders the payload, checks the file's structure and returns the version it shows.
    int RenderAndCheck(const std::string& payload, const std::string& path) {
        const Platform::SecureBytes png = Program::RenderQrCodePng(payload);
        // The file on disk is what the two decoders read later; the checks below work on the same
        // bytes in memory.
        WriteFileBytes(path, std::string(Platform::AsText(png)));
        const BilevelPng image = ReadBilevelPng(std::string(Platform::AsText(png)));
        // Exactly these three chunks, in this order.
        EXPECT_EQ(image.chunkTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        EXPECT_EQ(image.interlace, 0);
        EXPECT_EQ(image.width, image.height);
        // The side is the symbol size plus a 4-module border on each side, at 12 pixels per
        // module; for example, 492 pixels gives 41 - 8 = 33 modules.
        const int modules = static_cast<int>(image.width) / 12 - 8;
        EXPECT_EQ(image.width % 12, 0u);
        // Symbol sizes are 17 + 4 x version, so 33 passes and gives version 4.
        EXPECT_EQ((modules - 17) % 4, 0);

        // Every module is a uniform 12 x 12 square, the quiet zone is white, and the modules are
        // those of the symbol.
        const Platform::QrSymbol symbol = Platform::EncodeQrSymbol(payload);
        EXPECT_EQ(symbol.size, modules);
        int wrongPixels = 0;
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                // Moving by the 4-module border gives border pixels negative or too-large indices,
                // and those pixels must be white.
                const int column = static_cast<int>(x / 12) - 4;
                const int row = static_cast<int>(y / 12) - 4;
                const bool inside = column >= 0 && row >= 0 && column < modules && row < modules;
                const bool dark = inside && symbol.IsDark(column, row);
                // A pixel is wrong when its whiteness equals the expected darkness, that is, white
                // where it should be dark or dark where it should be white.
                wrongPixels += image.IsWhite(x, y) == dark ? 1 : 0;
            }
        }
        EXPECT_EQ(wrongPixels, 0);
        return (modules - 17) / 4;
    }

    // The smallest version whose level-Q capacity holds the best segmentation of the payload.
    int SmallestVersion(const std::string& payload) {
        // Returns the first row that fits, so the result is the smallest version only if the file
        // lists versions in ascending order.
        for (const std::vector<std::string>& fields : TestData::ReadFields("qr/level_q_data_codewords.txt")) {
            const int version = std::stoi(fields[0]);
            // The capacity is the row's codewords times 8 bits; for example, version 4 holds 48 x
            // 8 = 384 bits.
            if (FewestBits(payload, version) <= 8 * std::stoul(fields[1])) {
                return version;
            }
        }
        // 0 means no version fits; it never equals a rendered version.
        return 0;
    }

    ScratchFolder folder;
};

TEST_F(QrCodePng, PlainPayloadsDecodeWithBothReadersInTheSmallestVersion) {
    for (const std::string& payload : PlainPayloads()) {
        SCOPED_TRACE(payload);
        // The same file is overwritten for each payload.
        const std::string path = folder / "plain.png";
        const int version = RenderAndCheck(payload, path);
        // All byte mode: 4 mode bits, 8 or 16 count bits, 8 bits per character.
        EXPECT_EQ(FewestBits(payload, version), 4 + (version <= 9 ? 8u : 16u) + 8 * payload.size());
        // The encoder's version must be exactly the smallest one the independent cost allows.
        EXPECT_EQ(version, SmallestVersion(payload));
        EXPECT_EQ(Program::DecodeQrImage(path), TestData::Found(payload));
        // zbarimg ends its raw output with a newline.
        EXPECT_EQ(Zbarimg(path), payload + "\n");
    }
}

TEST_F(QrCodePng, EncryptedPayloadsDecodeWithBothReadersInTheSmallestVersion) {
    for (const std::string& payload : EncryptedPayloads()) {
        SCOPED_TRACE(payload);
        const std::string path = folder / "encrypted.png";
        const int version = RenderAndCheck(payload, path);
        EXPECT_EQ(version, SmallestVersion(payload));
        EXPECT_EQ(Program::DecodeQrImage(path), TestData::Found(payload));
        EXPECT_EQ(Zbarimg(path), payload + "\n");
    }
}

TEST_F(QrCodePng, KnownSizes) {
    // 46 lower-case characters fit version 4 at level Q (48 codewords hold 4 + 8 + 368 bits);
    // one more takes version 5. The side is (4 x version + 17 + 8) x 12 pixels.
    const std::string shortest(46, 'a');
    EXPECT_EQ(ReadBilevelPng(std::string(Platform::AsText(Program::RenderQrCodePng(shortest)))).width, (4u * 4 + 25) * 12);
    // 47 characters need 4 + 8 + 376 = 388 bits, more than 384, so version 5 and 540 pixels.
    EXPECT_EQ(ReadBilevelPng(std::string(Platform::AsText(Program::RenderQrCodePng(shortest + "a")))).width, (4u * 5 + 25) * 12);
}

TEST_F(QrCodePng, PayloadsThatCannotBeEncodedRaise) {
    // An empty payload is refused as an argument error.
    EXPECT_THROW(Program::RenderQrCodePng(""), Program::ArgumentError);
    // 1700 characters are expected to exceed every version's capacity and to raise a format error,
    // not an argument error.
    EXPECT_THROW(Program::RenderQrCodePng(std::string(1700, 'a')), Program::FormatError);
}

}  // namespace
