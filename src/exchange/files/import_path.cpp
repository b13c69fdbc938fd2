/*
 * Cleans a typed or pasted path: white space trimmed, then double quotes stripped from its ends.
 */
#include "exchange/files/import_path.h"

#include "platform/text/white_space.h"

namespace Program {

std::string CleanImportPath(std::string_view typed) {
    std::string_view path = Platform::TrimWhiteSpace(typed);
    // One quoted end suffices, and both ends then lose every quote: "x"y" becomes x"y, the inner
    // quote kept.
    if (!path.empty() && (path.front() == '"' || path.back() == '"')) {
        while (!path.empty() && path.front() == '"') {
            path.remove_prefix(1);
        }
        while (!path.empty() && path.back() == '"') {
            path.remove_suffix(1);
        }
    }
    return std::string(path);
}

}  // namespace Program
