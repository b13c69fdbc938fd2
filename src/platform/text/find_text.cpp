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
    if (size >= 2) {
        const __m128i first = _mm_set1_epi8(needle.front());
        const __m128i last = _mm_set1_epi8(needle.back());
        // Sixteen positions at a time: the bytes there and the bytes size - 1 further on.
        for (; at + size - 1 + kBlock <= text.size(); at += kBlock) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + size - 1));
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
#endif
    return text.find(needle, at);
}

}  // namespace Platform
