/*
 * Defines ExportMnemonicQrCode with an empty body: a call writes nothing and returns at once.
 */
#include "exchange/qr_code_export.h"

namespace Program {

void ExportMnemonicQrCode() {}

}  // namespace Program
