#pragma once

namespace Program {

// Which sections an export text holds. Without advanced wallet options only includeMnemonic is set.
struct ExportContent {
    bool includeMnemonic = false;
    // Written only while bip39Passphrase is not empty.
    bool includePassphrase = false;
    bool includeBip39Seed = false;
    bool includeRootKey = false;
};

}  // namespace Program
