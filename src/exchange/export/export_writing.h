#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/text/export_content.h"

// The writing of an export: its text, in the form the user chose, into the file the user named.
namespace Program {

// Where WriteMnemonic puts an export text, and in which form. The password is the caller's and is
// read only while WriteMnemonic runs.
struct ExportTarget {
    enum class Form { EncryptedFile, PlaintextFile, AppendedToPlaintextFile };

    // A file created or replaced with the text sealed under the password.
    static ExportTarget EncryptedFile(std::string path, std::string_view password) {
        return {Form::EncryptedFile, std::move(path), password};
    }
    // A file created or replaced with the plain text.
    static ExportTarget PlaintextFile(std::string path) { return {Form::PlaintextFile, std::move(path), {}}; }
    // The end of a plaintext file, which is created when missing.
    static ExportTarget AppendedToPlaintextFile(std::string path) {
        return {Form::AppendedToPlaintextFile, std::move(path), {}};
    }

    Form form;
    std::string path;  // the name with its ".enc" or ".txt" already appended
    std::string_view password;
};

// Builds the export text of the current mnemonic (wordCount, mnemonicWords, bip39Passphrase) with
// the local date and time of now and the note as typed, and writes it to the target:
// - appended: the text's appended block (the marker line "\n---- New Export ----\n", then "\r\n",
//   94 '=', "\r\n", the text and "\r\n") is added to the end of the file; a failure leaves the
//   file as it was;
// - otherwise the plaintext, or the container sealed under the password, becomes the whole
//   content of the file, which is replaced only once the new content is on disk.
// The seed, the text bytes and the container are wiped on every way out. Raises IoError when the
// file cannot be written (an existing file is then unchanged), and passes on the errors of the
// seed, root-key and container routines.
void WriteMnemonic(const ExportTarget& target, std::string_view note, const ExportContent& content,
                   std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace Program
