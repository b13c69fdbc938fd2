#include "exchange/import_menu.h"

namespace Program {

void ShowImportMenu() {}

}  // namespace Program
