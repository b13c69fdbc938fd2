#pragma once

#include <string>
#include <vector>

#include "platform/crypto/secure_bytes.h"

namespace Program {

// Wipes the words of a typed mnemonic when the scope that owns them ends, also when an error
// passes. A vector needs its full capacity reserved before it is filled, so that growing it
// leaves no copies of earlier words behind.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : text_(&text) {}
    explicit WipeOnExit(std::vector<std::string>& texts) : texts_(&texts) {}
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() {
        if (text_ != nullptr) {
            Platform::SecureWipe(*text_);
        }
        if (texts_ != nullptr) {
            for (std::string& text : *texts_) {
                Platform::SecureWipe(text);
            }
        }
    }

private:
    std::string* text_ = nullptr;
    std::vector<std::string>* texts_ = nullptr;
};

}  // namespace Program
