#include "app/word_cycle_generator.h"

namespace Program {

void StartWordCycleGenerator() {}

}  // namespace Program
