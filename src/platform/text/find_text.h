#pragma once

#include <cstddef>
#include <string_view>

namespace Platform {

// Where the needle first occurs in the text, or std::string_view::npos; as std::string_view::find,
// but a text dense with the needle's first byte (a hostile file of "D" lines, for "Date:") costs a
// scan, not a comparison at each such byte: positions are taken only where the needle's first and
// last bytes both match.
std::size_t FindText(std::string_view text, std::string_view needle);

}  // namespace Platform
