#include "exchange/imported_export_blocks.h"

#include "core/word_lookup.h"
#include "platform/text/unicode.h"
#include "platform/text/white_space.h"

namespace Program {

namespace {

constexpr std::string_view kBlockStart = "Date:";

bool StartsBlock(std::string_view rawLine) { return rawLine.substr(0, kBlockStart.size()) == kBlockStart; }

bool HasBlockStart(std::string_view text) {
    return StartsBlock(text) || text.find("\nDate:") != std::string_view::npos;
}

// The section whose value lines are being read.
enum class ExportSection { None, Mnemonic, Passphrase, Bip39, Bip32 };

void ReadMnemonicTokens(std::string_view trimmed, std::vector<std::uint16_t>& wordIndexes) {
    for (const std::string_view token : SplitAtSpaces(trimmed)) {
        if (token.back() == '.') {
            continue;
        }
        if (const std::optional<std::int32_t> index = FindWordIndex(Platform::ToLowerInvariant(token))) {
            wordIndexes.push_back(static_cast<std::uint16_t>(*index));
        }
    }
}

}  // namespace

ImportedBlockReader::ImportedBlockReader(std::string_view text) : lines_(text) {
    pending_ = lines_.Next();
    if (HasBlockStart(text)) {
        while (pending_ && !StartsBlock(*pending_)) {
            pending_ = lines_.Next();
        }
    }
}

std::optional<ImportedExportBlock> ImportedBlockReader::Next() {
    if (!pending_) {
        return std::nullopt;
    }
    ImportedExportBlock block;
    ExportSection section = ExportSection::None;
    std::optional<std::string_view> line = pending_;
    do {
        const std::string_view trimmed = Platform::TrimWhiteSpace(*line);
        switch (ClassifyExportLine(trimmed)) {
            case ExportLineKind::DateLine:
                block.dateLine = *line;
                section = ExportSection::None;
                break;
            case ExportLineKind::NoteLine:
                block.noteLine = *line;
                section = ExportSection::None;
                break;
            case ExportLineKind::MnemonicHeading:
                section = ExportSection::Mnemonic;
                break;
            case ExportLineKind::PassphraseHeading:
                section = ExportSection::Passphrase;
                break;
            case ExportLineKind::Bip39SeedHeading:
                section = ExportSection::Bip39;
                break;
            case ExportLineKind::Bip32RootKeyHeading:
                section = ExportSection::Bip32;
                break;
            case ExportLineKind::NewExportMarker:
            case ExportLineKind::SeparatorRow:
                section = ExportSection::None;
                break;
            case ExportLineKind::Empty:
                break;
            case ExportLineKind::Other:
                if (section == ExportSection::Mnemonic) {
                    ReadMnemonicTokens(trimmed, block.wordIndexes);
                } else if (section == ExportSection::Passphrase && !block.passphrase) {
                    block.passphrase = std::string(*line);
                } else if (section == ExportSection::Bip39 && !block.seed) {
                    block.seed = std::string(trimmed);
                } else if (section == ExportSection::Bip32 && !block.rootKey) {
                    block.rootKey = std::string(trimmed);
                }
                break;
        }
        line = lines_.Next();
    } while (line && !StartsBlock(*line));
    pending_ = line;
    return block;
}

}  // namespace Program
