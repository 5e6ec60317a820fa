#pragma once
// Searches over the bytes of a configuration text, sixteen at a time where the processor has
// SSE2 (every x86-64), one at a time elsewhere and for the last bytes of a text. A written
// line is filled with blanks to 45 characters and its texts run up to that fill, so most of a
// text's bytes are passed over by these searches rather than looked at one by one.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZANOR_BYTESCAN_SSE2 1
#endif

namespace zanor::bytescan {

#ifdef ZANOR_BYTESCAN_SSE2
inline __m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline __m128i Equal(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}

// Bit k set when byte k of `v` is set.
inline unsigned Bits(__m128i v) {
    return static_cast<unsigned>(_mm_movemask_epi8(v));
}

// Bit k set when byte k of `v` is a blank or a control character (code 32 or below).
inline unsigned BlankOrControl(__m128i v) {
    const __m128i over = _mm_subs_epu8(v, _mm_set1_epi8(32)); // 0 exactly for codes 0..32
    return Bits(_mm_cmpeq_epi8(over, _mm_setzero_si128()));
}
#endif

// Index of the first byte at or after `i` in s[0, n) that is not a blank; `n` for none.
inline std::size_t SkipBlanks(const char* s, std::size_t n, std::size_t i) {
#ifdef ZANOR_BYTESCAN_SSE2
    for (; i + 16 <= n; i += 16) {
        const unsigned others = ~Bits(Equal(Load16(s + i), ' ')) & 0xFFFFu;
        if (others != 0)
            return i + static_cast<std::size_t>(std::countr_zero(others));
    }
#endif
    while (i < n && s[i] == ' ')
        ++i;
    return i;
}

// Index of the first byte at or after `i` in s[0, n) that is one of the six given; `n` for
// none.
inline std::size_t FindAnyOf6(const char* s, std::size_t n, std::size_t i, char a, char b, char c,
                              char d, char e, char f) {
#ifdef ZANOR_BYTESCAN_SSE2
    for (; i + 16 <= n; i += 16) {
        const __m128i v = Load16(s + i);
        const unsigned hits =
            Bits(_mm_or_si128(_mm_or_si128(_mm_or_si128(Equal(v, a), Equal(v, b)),
                                           _mm_or_si128(Equal(v, c), Equal(v, d))),
                              _mm_or_si128(Equal(v, e), Equal(v, f))));
        if (hits != 0)
            return i + static_cast<std::size_t>(std::countr_zero(hits));
    }
#endif
    while (i < n && s[i] != a && s[i] != b && s[i] != c && s[i] != d && s[i] != e && s[i] != f)
        ++i;
    return i;
}

// Length of `s[0, n)` without its trailing blanks and control characters (codes 32 and below).
inline std::size_t TrimmedEnd(const char* s, std::size_t n) {
#ifdef ZANOR_BYTESCAN_SSE2
    for (; n >= 16; n -= 16) {
        const unsigned kept = ~BlankOrControl(Load16(s + n - 16)) & 0xFFFFu;
        if (kept != 0)
            return n - 16 + static_cast<std::size_t>(std::bit_width(kept));
    }
#endif
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 32)
        --n;
    return n;
}

// Whether every CR in s[0, n) is followed by an LF and every LF follows a CR: all line breaks
// are CR LF already.
inline bool OnlyCrLfBreaks(const char* s, std::size_t n) {
    if (n == 0)
        return true;
    if (s[0] == '\n' || s[n - 1] == '\r')
        return false;
    // Position i holds a CR exactly when position i + 1 holds an LF.
    std::size_t i = 0;
#ifdef ZANOR_BYTESCAN_SSE2
    __m128i mismatch = _mm_setzero_si128();
    for (; i + 17 <= n; i += 16)
        mismatch = _mm_or_si128(
            mismatch, _mm_xor_si128(Equal(Load16(s + i), '\r'), Equal(Load16(s + i + 1), '\n')));
    if (Bits(mismatch) != 0)
        return false;
#endif
    for (; i + 1 < n; ++i)
        if ((s[i] == '\r') != (s[i + 1] == '\n'))
            return false;
    return true;
}

} // namespace zanor::bytescan
