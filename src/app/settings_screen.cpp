#include "app/settings_screen.h"

namespace Program {

void ShowSettings() {}

}  // namespace Program
