#pragma once

namespace Program {

// Warns in red, on two lines, that a plaintext export can be read by anyone with access to it and
// is hard to delete for good, then asks "Type OK To Continue: " and reads a line. True only for
// exactly "OK" (a missing line is a no); what a refusal leads to is the caller's.
bool ConfirmPlaintextExport();

}  // namespace Program
