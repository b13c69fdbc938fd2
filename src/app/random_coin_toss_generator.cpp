/*
 * Defines StartRandomCoinTossGenerator, whose body returns at once.
 */
#include "app/random_coin_toss_generator.h"

namespace Program {

void StartRandomCoinTossGenerator() {}

}  // namespace Program
