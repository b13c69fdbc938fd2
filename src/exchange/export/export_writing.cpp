#include "exchange/export/export_writing.h"

#include "exchange/passwords/encrypted_container.h"
#include "exchange/text/export_text.h"
#include "platform/files/file_append.h"
#include "platform/files/file_replace.h"
#include "platform/memory/secure_containers.h"
#include "platform/memory/stack_wipe.h"

namespace Program {

void WriteMnemonic(const ExportTarget& target, std::string_view note, const ExportContent& content,
                   std::chrono::system_clock::time_point now) {
    // The key derivations wipe what their own calls left, not their own frames.
    const Platform::StackWipe stackWipe;
    const Platform::SecureBytes text = BuildExportText(note, content, now);
    switch (target.form) {
        case ExportTarget::Form::AppendedToPlaintextFile:
            // The marker, the separator and the text go in one append, so that a failure leaves
            // none of them behind.
            Platform::AppendToFile(target.path, BuildAppendedExportBlock(text));
            return;
        case ExportTarget::Form::PlaintextFile:
            Platform::ReplaceFile(target.path, text);
            return;
        case ExportTarget::Form::EncryptedFile:
            Platform::ReplaceFile(target.path, EncryptAES(text, target.password));
            return;
    }
}

}  // namespace Program
