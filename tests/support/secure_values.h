/*
 * Lets tests compare secure containers with plain vectors, print them in failure messages and
 * convert word lists between the two forms.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/secure_containers.h"

// Plain values of the tests against the secure types of the program.
namespace Platform {

// For the failure messages of the tests.
inline std::ostream& operator<<(std::ostream& out, const SecureString& text) { return out << std::string_view(text); }

// The four-iterator std::equal also requires equal lengths, so a shorter plain list never matches
// a prefix.
inline bool operator==(const SecureWords& secure, const std::vector<std::string>& plain) {
    return std::equal(secure.begin(), secure.end(), plain.begin(), plain.end(),
                      [](const SecureString& a, const std::string& b) { return a == b; });
}

inline bool operator==(const SecureNumbers& secure, const std::vector<std::int32_t>& plain) {
    return std::equal(secure.begin(), secure.end(), plain.begin(), plain.end());
}

}  // namespace Platform

namespace TestData {

// Each word is copied into its own SecureString, in order.
inline Platform::SecureWords SecureWordsOf(const std::vector<std::string>& words) {
    Platform::SecureWords secure;
    for (const std::string& word : words) {
        secure.emplace_back(word);
    }
    return secure;
}

// The reverse of SecureWordsOf, for comparisons and messages that need std::string.
inline std::vector<std::string> PlainWordsOf(const Platform::SecureWords& words) {
    std::vector<std::string> plain;
    for (const Platform::SecureString& word : words) {
        plain.emplace_back(word);
    }
    return plain;
}

}  // namespace TestData
