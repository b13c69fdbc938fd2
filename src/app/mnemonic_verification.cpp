/*
 * Defines VerifyMnemonicSeed, whose body returns at once.
 */
#include "app/mnemonic_verification.h"

namespace Program {

void VerifyMnemonicSeed() {}

}  // namespace Program
