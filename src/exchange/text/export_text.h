#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "exchange/text/export_content.h"
#include "platform/memory/secure_containers.h"

// The export text: the body of a plaintext export file and the plaintext inside an encrypted one.
// The import reads this format back, so every line of it is fixed: CR LF line ends, UTF-8 without
// a byte-order mark, a "Date: " and a "Note: " line, then the chosen sections in a fixed order.
namespace Program {

// The export text of the current mnemonic (wordCount, mnemonicWords, bip39Passphrase) with the
// local date and time of now and the note as typed: the Date and Note lines, then the chosen
// sections. The seed and root key are derived from the passphrase current now; the caller wipes
// the stack the derivations used. Passes on the errors of the seed and root-key routines.
Platform::SecureBytes BuildExportText(std::string_view note, const ExportContent& content,
                                      std::chrono::system_clock::time_point now);

// What an export text adds to the end of a plaintext file: the marker line
// "\n---- New Export ----\n", then "\r\n", 94 '=', "\r\n", the text and "\r\n". The import finds
// the blocks of such a file by the separator row.
Platform::SecureBytes BuildAppendedExportBlock(std::span<const std::uint8_t> text);

}  // namespace Program
