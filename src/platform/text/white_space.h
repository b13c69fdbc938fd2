#pragma once

#include <cstddef>
#include <string_view>

namespace Platform {

// The text without Unicode white space (the White_Space property) at either end. Bytes that are
// not valid UTF-8 count as other characters.
std::string_view TrimWhiteSpace(std::string_view text);

// The bytes of the white-space character that the text begins with; 0 when it begins with none.
std::size_t LeadingWhiteSpaceLength(std::string_view text);

// True for an empty text and for one of Unicode white space only.
bool IsBlank(std::string_view text);

}  // namespace Platform
