#pragma once

#include <string>
#include <string_view>

namespace Program {

// The path as typed, made ready to open: white space removed at both ends; then, when the result
// starts or ends with a double quote, every double quote at its start and at its end (a pasted or
// dragged path arrives quoted). Quotes and white space inside stay; nothing is trimmed again.
std::string CleanImportPath(std::string_view typed);

}  // namespace Program
