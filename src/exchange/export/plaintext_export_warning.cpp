/*
 * Shows the two red plaintext warnings, then asks for a typed confirmation that the caller turns
 * into a plaintext export or a cancellation.
 */
#include "exchange/export/plaintext_export_warning.h"

#include "platform/console/console.h"
#include "ui/colored_write.h"

namespace Program {

bool ConfirmPlaintextExport() {
    WriteParagraphColored("WARNING: Unencrypted export will write wallet data in plaintext, and anyone with access to "
                     "it will be able to read it.",
                     Platform::ConsoleColor::Red);
    WriteParagraphColored("Furthermore, securely deleting it without the possibility of recovery requires specialized "
                     "software or appropriate secure-erasure methods.",
                     Platform::ConsoleColor::Red);
    Platform::Console& console = Platform::CurrentConsole();
    console.Write("Type OK To Continue: ");
    // For example, "ok", "OK " or an empty line all count as a refusal.
    return console.ReadLine() == "OK";
}

}  // namespace Program
