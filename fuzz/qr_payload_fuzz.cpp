// The text of a QR code as the import reads it: the strict Base64 decoder of encrypted payloads
// and the mnemonic parser of plain ones, with the properties each result must have.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "core/program_state.h"
#include "core/word_lookup.h"
#include "exchange/text/mnemonic_text_parsing.h"
#include "platform/memory/secure_containers.h"
#include "platform/errors.h"
#include "platform/text/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialized = (Program::Initialize(), true);
    (void)initialized;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    try {
        const Platform::SecureBytes bytes = Platform::DecodeBase64(text);
        // Three bytes per four significant characters at most, and re-encoding gives them back.
        if (bytes.size() > size / 4 * 3) {
            std::abort();
        }
        const Platform::SecureString again = Platform::EncodeBase64(bytes);
        if (Platform::AsText(Platform::DecodeBase64(again)) != Platform::AsText(bytes)) {
            std::abort();
        }
    } catch (const Program::FormatError&) {
    }

    const std::optional<Platform::SecureWords> words = Program::TryParseAndValidateMnemonic(text);
    if (words) {
        Platform::SecureString sentence;
        for (const Platform::SecureString& word : *words) {
            if (!Program::FindWordIndex(word)) {
                std::abort();
            }
            if (!sentence.empty()) {
                sentence += ' ';
            }
            sentence += word;
        }
        // The words, written back in their plain form, read the same.
        if (Program::TryParseAndValidateMnemonic(sentence) != words) {
            std::abort();
        }
    }
    return 0;
}
