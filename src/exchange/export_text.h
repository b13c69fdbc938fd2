#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/export_content.h"

// The export text: the body of a plaintext export file and the plaintext inside an encrypted one.
// The import reads this format back, so every line of it is fixed: CR LF line ends, UTF-8 without
// a byte-order mark, a "Date: " and a "Note: " line, then the chosen sections in a fixed order.
namespace Program {

// Builds the export text of the current mnemonic (wordCount, mnemonicWords, bip39Passphrase) with
// the local date and time of now and the note as typed, and writes it to path (the name with its
// ".enc" or ".txt" already appended):
// - append: the marker line "\n---- New Export ----\n", then "\r\n", 94 '=', "\r\n", the text and
//   "\r\n" are added to the end of the file, which is created when missing; a failure leaves the
//   file as it was;
// - otherwise the plaintext, or with encrypted the container sealed under the password, becomes
//   the whole content of the file, which is replaced only once the new content is on disk.
// The seed, the text bytes and the container are wiped on every way out. Raises IoError when the
// file cannot be written (an existing file is then unchanged), and passes on the errors of the
// seed, root-key and container routines.
void WriteMnemonic(const std::string& path, bool encrypted, std::optional<std::string_view> password,
                   std::string_view note, const ExportContent& content, bool append,
                   std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace Program
