// A saved export's text is outside input: a plaintext file can hold anything, and so can the
// plaintext of a container sealed by someone else. The recognition and checksum tests, the
// display's block reader and the display itself must take any bytes without crashing, and the
// display must never place the cursor outside a screen buffer of any size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "core/program_state.h"
#include "exchange/text/export_text_lines.h"
#include "exchange/text/exported_content_checks.h"
#include "exchange/import/imported_content_display.h"
#include "exchange/import/imported_export_blocks.h"
#include "platform/console/buffered_console.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"

namespace {

// A console of a chosen size whose every key read is Enter. Input waits at every other look, so
// a screen that drops the keys typed ahead of a prompt ends its dropping.
class FuzzConsole : public Platform::BufferedConsole {
public:
    using BufferedConsole::BufferedConsole;

    void Wake() override {}

protected:
    std::optional<Platform::KeyInfo> NextKey() override { return Platform::KeyInfo{Platform::Key::Enter, U'\r'}; }
    bool InputWaiting() override { return (++looks_ % 2) != 0; }
    bool AwaitInput() override { return true; }

private:
    unsigned looks_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = (Program::Initialize(), true);
    (void)initialized;
    if (size < 2) {
        return 0;
    }
    // The first two bytes choose the screen buffer: 1 to 128 columns, 1 to 64 rows.
    const int width = 1 + data[0] % 128;
    const int height = 1 + data[1] % 64;
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);

    const Platform::SecureString text = Program::DecodeExportText(bytes);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (std::string_view(text) != std::string_view(Platform::EncodeUtf8(Platform::DecodeUtf8(raw)))) {
        std::abort();  // decoding in slices must equal decoding the whole
    }

    // A streamed file's lines are decoded one by one in one storage: each must come out as
    // decoding it alone gives it.
    Platform::SecureString decoded;
    Program::ExportTextLines rawLines(raw);
    while (const std::optional<std::string_view> line = rawLines.Next()) {
        const std::span<const std::uint8_t> lineBytes(reinterpret_cast<const std::uint8_t*>(line->data()), line->size());
        if (Program::DecodeExportLine(*line, decoded) != std::string_view(Program::DecodeExportText(lineBytes))) {
            std::abort();
        }
    }

    // A file read as a stream comes in pieces: the recognizer must find what the whole-text test
    // finds, wherever the cuts fall (raw bytes or their decoding alike).
    const bool recognized = Program::LooksLikeExportedContent(text);
    const std::size_t pieceSize = 1 + data[0] % 17;
    for (const std::string_view whole : {std::string_view(text), raw}) {
        Program::ExportedContentRecognizer recognizer;
        for (std::size_t at = 0; at < whole.size(); at += pieceSize) {
            recognizer.Add(whole.substr(at, pieceSize));
        }
        if (recognizer.Recognized() != recognized) {
            std::abort();
        }
    }
    Program::ValidateExportedMnemonicChecksums(text);

    const auto checkIndexes = [](const Program::ImportedExportBlock& block) {
        for (const std::uint16_t index : block.wordIndexes) {
            if (index >= Program::bip39Words.size()) {
                std::abort();
            }
        }
        if (block.wordIndexes.size() > 100 || block.wordIndexes.size() > block.wordCount) {
            std::abort();
        }
    };
    // A streamed file hands the parser only the lines it says it wants: the blocks must be the
    // ones that every line gives.
    const auto same = [](const Program::ImportedExportBlock& a, const Program::ImportedExportBlock& b) {
        return a.dateLine == b.dateLine && a.noteLine == b.noteLine && a.wordIndexes == b.wordIndexes &&
               a.wordCount == b.wordCount && a.passphrase == b.passphrase && a.seed == b.seed && a.rootKey == b.rootKey;
    };
    Program::ImportedBlockParser parser(100);
    Program::ImportedBlockParser skipping(100);
    std::optional<Program::ImportedExportBlock> pending;  // read from every line, not yet from the wanted ones
    Program::ExportTextLines lines(text);
    while (const std::optional<std::string_view> line = lines.Next()) {
        if (parser.ClosesBlock(*line)) {
            checkIndexes(parser.OpenBlock());
            if (pending) {
                std::abort();
            }
            // Taken as the screen takes it: the parser goes on with the storage of an older block.
            pending.emplace();
            swap(*pending, parser.OpenBlock());
        }
        parser.AddLine(*line);
        if (skipping.WantedLines().Wants(*line)) {
            if (skipping.ClosesBlock(*line)) {
                if (!pending || !same(*pending, skipping.OpenBlock())) {
                    std::abort();
                }
                pending.reset();
            }
            skipping.AddLine(*line);
        }
    }
    const Program::ImportedExportBlock last = parser.Finish();
    checkIndexes(last);
    if (pending || !same(last, skipping.Finish())) {
        std::abort();
    }

    FuzzConsole console(width, height, height);
    Platform::ScopedConsole scoped(console);
    Program::DisplayImportedContent(text);
    return 0;
}
