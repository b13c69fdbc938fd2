#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Program {

// A new array of the 2048 BIP-39 English words in list order ("abandon" .. "zoo").
std::vector<std::string> GetBip39Words();

}  // namespace Program
