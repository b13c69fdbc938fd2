/*
 * Finds the first position of a needle in a text, speeding the search with SSE2 where the build
 * has it and leaving everything else to the standard find.
 */
#include "platform/text/find_text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform {

std::size_t FindText(std::string_view text, std::string_view needle) {
    const std::size_t size = needle.size();
    std::size_t at = 0;
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 16;
    // memchr finds a first byte far away fastest; where they are close together, sixteen
    // positions at a time are looked at for a first and a last byte both in place.
    constexpr std::size_t kBlocksAfterFirstByte = 16;
    // An empty or one-byte needle goes straight to the standard find from position 0.
    if (size >= 2) {
        const __m128i first = _mm_set1_epi8(needle.front());
        const __m128i last = _mm_set1_epi8(needle.back());
        // Both sixteen-byte loads, from at and from at + size - 1, must end inside the text; the
        // tail that fails this is left to the final find.
        while (at + size - 1 + kBlock <= text.size()) {
            // Everything before the next first byte holds no match, so the search jumps there.
            const void* const next = std::memchr(text.data() + at, needle.front(), text.size() - at);
            if (next == nullptr) {
                return std::string_view::npos;
            }
            at = static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
            for (std::size_t block = 0; block < kBlocksAfterFirstByte && at + size - 1 + kBlock <= text.size();
                 ++block, at += kBlock) {
                const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
                const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + size - 1));
                // Bit i is set when text[at + i] matches the first byte and text[at + i + size -
                // 1] the last; memcmp then checks the bytes between.
                auto candidates = static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
                while (candidates != 0) {
                    const std::size_t position = at + static_cast<std::size_t>(__builtin_ctz(candidates));
                    if (std::memcmp(text.data() + position + 1, needle.data() + 1, size - 2) == 0) {
                        return position;
                    }
                    candidates &= candidates - 1;
                }
            }
        }
    }
#endif
    // No match starts before at, so the standard find resumes there, from 0 without SSE2.
    return text.find(needle, at);
}

}  // namespace Platform
