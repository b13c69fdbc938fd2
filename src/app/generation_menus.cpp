#include "app/generation_menus.h"

namespace Program {

void StartGenerator() {}

}  // namespace Program
