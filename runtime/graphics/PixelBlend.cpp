#include "runtime/graphics/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::pixel {

#if defined(__SSE2__)
namespace {

// Rounded x / 255 in each 16-bit lane, for x <= 65025.
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Blends two pixels held as 16-bit channels: (s * sa + d * (255 - sa)) / 255, rounded.
inline __m128i blendHalf(__m128i s16, __m128i d16, __m128i m255, bool scaled) {
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (scaled) sa = div255(_mm_mullo_epi16(sa, m255));
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    return div255(_mm_add_epi16(_mm_mullo_epi16(s16, sa), _mm_mullo_epi16(d16, ia)));
}

}  // namespace
#endif

void blendRowOntoOpaque(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0) return;
    size_t i = 0;
#if defined(__SSE2__)
    const bool scaled = m255 < 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i mult = _mm_set1_epi16(static_cast<short>(m255));
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_and_si128(s, alphaMask);
        int transparentMask = _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero));
        if (transparentMask == 0xFFFF) continue;
        if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mult, scaled);
        __m128i hi = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mult, scaled);
        __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    for (; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t sa = scaleAlpha(alphaOf(s), m255);
        if (sa != 0) dst[i] = overOpaque(dst[i], s, sa);
    }
}

void blendRowOntoTransparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0) return;
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t sa = scaleAlpha(alphaOf(s), m255);
        if (sa == 0) continue;
        dst[i] = overTransparent(dst[i], s, sa);
    }
}

}  // namespace rt::pixel
