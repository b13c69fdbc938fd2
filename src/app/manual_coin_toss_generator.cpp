#include "app/manual_coin_toss_generator.h"

namespace Program {

void StartManualCoinTossGenerator() {}

}  // namespace Program
