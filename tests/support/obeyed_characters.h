#pragma once

#include <string>
#include <vector>

#include "platform/text/unicode.h"

// Characters a terminal acts on instead of showing, one of each kind: C0 controls (the bell, line
// breaks and ESC among them), DEL, C1 controls (the 8-bit CSI and OSC among them), and the
// bidirectional marks, embeddings, overrides and isolates.
inline const std::vector<char32_t> kObeyedCharacters = {
    0x00,   0x07,   0x08,   0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x1B,   0x1F,   0x7F,   0x80,   0x85,
    0x90,   0x9B,   0x9C,   0x9D,   0x9F,   0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,
    0x2066, 0x2067, 0x2068, 0x2069,
};

inline std::string Utf8Of(char32_t c) { return std::string(Platform::EncodeUtf8(c).view()); }

// What the terminal gets but for the renderer's own control sequences (ESC [, parameters
// 0-9 ; ?, a final letter); anything else, a lone ESC included, stays.
inline std::string WithoutControlSequences(const std::string& rendered) {
    const auto isParameter = [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == '?'; };
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    std::string text;
    for (std::size_t at = 0; at < rendered.size();) {
        if (rendered.compare(at, 2, "\x1b[") == 0) {
            std::size_t end = at + 2;
            while (end < rendered.size() && isParameter(rendered[end])) {
                ++end;
            }
            if (end < rendered.size() && isLetter(rendered[end])) {
                at = end + 1;
                continue;
            }
        }
        text += rendered[at++];
    }
    return text;
}
