/*
 * Defines ImportQrCode with an empty body: the path is ignored and nothing is shown.
 */
#include "exchange/qr_code_import.h"

namespace Program {

void ImportQrCode(const std::string&) {}

}  // namespace Program
