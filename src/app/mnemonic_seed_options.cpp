/*
 * Defines MnemonicSeedOptionsMenu, whose body returns at once.
 */
#include "app/mnemonic_seed_options.h"

namespace Program {

void MnemonicSeedOptionsMenu() {}

}  // namespace Program
