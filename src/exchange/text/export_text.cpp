#include "exchange/text/export_text.h"

#include <ctime>
#include <string>

#include "core/master_key.h"
#include "core/program_state.h"
#include "core/seed_derivation.h"
#include "core/seed_hex.h"
#include "platform/memory/secure_containers.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// The line that announces a later export in a plaintext file; LF line ends, unlike the text.
constexpr std::string_view kNewExportMarker = "\n---- New Export ----\n";
// The row between two exports in one plaintext file; the import finds block ends by it.
constexpr std::size_t kSeparatorLength = 94;

// MM/dd/yyyy HH:mm:ss in local time, always 19 characters. A line of the export text like any
// other, so it is kept as a secret too.
Platform::SecureString FormatExportDate(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    Platform::SecureString date(text, length);
    Platform::SecureWipe(text, sizeof text);
    return date;
}

void AppendLine(Platform::SecureBytes& text, std::string_view line) {
    Platform::Append(text, line);
    Platform::Append(text, kLineEnd);
}

void AppendSection(Platform::SecureBytes& text, std::string_view heading, std::string_view value) {
    AppendLine(text, heading);
    Platform::Append(text, kLineEnd);
    AppendLine(text, value);
    Platform::Append(text, kLineEnd);
}

void AppendWordRows(Platform::SecureBytes& text) {
    for (int i = 0; i < wordCount; ++i) {
        Platform::Append(text, FormatWordGridCell(i + 1, mnemonicWords[static_cast<std::size_t>(i)]));
        if ((i + 1) % kWordGridColumns == 0) {
            Platform::Append(text, kLineEnd);
        }
    }
    if (wordCount % kWordGridColumns != 0) {
        Platform::Append(text, kLineEnd);
    }
}


}  // namespace

Platform::SecureBytes BuildExportText(std::string_view note, const ExportContent& content,
                                      std::chrono::system_clock::time_point now) {
    Platform::SecureBytes text;
    Platform::Append(text, "Date: ");
    AppendLine(text, FormatExportDate(now));
    Platform::Append(text, "Note: ");
    AppendLine(text, note);
    Platform::Append(text, kLineEnd);
    if (content.includeMnemonic) {
        AppendLine(text, "Mnemonic Seed");
        Platform::Append(text, kLineEnd);
        AppendWordRows(text);
        Platform::Append(text, kLineEnd);
    }
    if (content.includePassphrase && !bip39Passphrase.empty()) {
        AppendSection(text, "Passphrase", bip39Passphrase);
    }
    if (content.includeBip39Seed || content.includeRootKey) {
        // One seed for both sections, from the passphrase current now, whether or not its section
        // is written.
        const Platform::SecureBytes seed = DeriveBip39Seed();
        if (content.includeBip39Seed) {
            AppendSection(text, "BIP39 Seed", Platform::AsText(FormatSeedHex(seed)));
        }
        if (content.includeRootKey) {
            AppendSection(text, "BIP32 Root Key", DeriveBip32MasterExtendedPrivateKey(seed));
        }
    }
    return text;
}

Platform::SecureBytes BuildAppendedExportBlock(std::span<const std::uint8_t> text) {
    Platform::SecureBytes block;
    Platform::Append(block, kNewExportMarker);
    Platform::Append(block, kLineEnd);
    Platform::Append(block, std::string(kSeparatorLength, '='));
    Platform::Append(block, kLineEnd);
    Platform::Append(block, text);
    Platform::Append(block, kLineEnd);
    return block;
}

}  // namespace Program
