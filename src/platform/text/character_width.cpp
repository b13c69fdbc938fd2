/*
 * Gives a code point's display width from utf8proc; values beyond 0x10FFFF count as 1.
 */
#include "platform/text/unicode.h"

#include <utf8proc.h>

namespace Platform {

int CharacterWidth(char32_t c) {
    if (c > 0x10FFFF) {
        return 1;
    }
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
}

}  // namespace Platform
