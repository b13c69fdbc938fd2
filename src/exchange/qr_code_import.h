#pragma once

#include <string>

namespace Program {

// Opens a QR code image (a file whose first bytes are an image signature), decodes it and shows
// the mnemonic it holds, asking for the password of an encrypted payload; reports its own
// failures and waits for a key before it returns.
void ImportQrCode(const std::string& path);

}  // namespace Program
