#include "runtime/render/FrameBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WOB_FRAME_BLEND_AVX2 1
#endif

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/PixelBlend.h"

namespace rt {
namespace {

#ifdef WOB_FRAME_BLEND_AVX2
// Eight pixels at a time, channels widened to 16 bits: a = div255(sa * m255) when scaled, then
// c = div255(s * a + d * (255 - a)) with div255(x) = (x + 128 + ((x + 128) >> 8)) >> 8, the
// rounding of pixel::overOpaque and pixel::scaleAlpha. Every intermediate stays below 65536.
#define WOB_AVX2 __attribute__((target("avx2"), always_inline)) inline

WOB_AVX2 __m256i div255(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

WOB_AVX2 __m256i blendHalf(__m256i s16, __m256i d16, __m256i a16, bool scaled, __m256i mult) {
    if (scaled) a16 = div255(_mm256_mullo_epi16(a16, mult));
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a16);
    return div255(_mm256_add_epi16(_mm256_mullo_epi16(s16, a16), _mm256_mullo_epi16(d16, ia)));
}

__attribute__((target("avx2"))) void blendRowAvx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    const bool scaled = m255 < 255;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i mult = _mm256_set1_epi16(static_cast<short>(m255));
    // Spread each pixel's alpha byte over its four 16-bit channels (low and high pixel pairs).
    const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                             -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const __m256i alphaHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                             11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i a = _mm256_and_si256(s, alphaMask);
        if (_mm256_testz_si256(a, a)) continue;
        if (!scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = blendHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero),
                               _mm256_shuffle_epi8(s, alphaLo), scaled, mult);
        __m256i hi = blendHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero),
                               _mm256_shuffle_epi8(s, alphaHi), scaled, mult);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaMask));
    }
    if (i < n) pixel::blendRowOntoOpaque(dst + i, src + i, n - i, m255);
}

bool detectAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

uint32_t FrameBlend::alphaFactor(double alpha) { return pixel::alphaStep(alpha); }

bool FrameBlend::hasWideRows() {
#ifdef WOB_FRAME_BLEND_AVX2
    static const bool has = detectAvx2();
    return has;
#else
    return false;
#endif
}

void FrameBlend::blendRowPlain(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    pixel::blendRowOntoOpaque(dst, src, n, m255);
}

void FrameBlend::blendRow(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0) return;
#ifdef WOB_FRAME_BLEND_AVX2
    if (hasWideRows()) {
        blendRowAvx2(dst, src, n, m255);
        return;
    }
#endif
    pixel::blendRowOntoOpaque(dst, src, n, m255);
}

void FrameBlend::overOpaque(BitmapData& dst, const BitmapData& src, int dx, int dy, uint32_t m255, const IntRect& clip) {
    if (m255 == 0 || dst.disposed() || src.disposed() || dst.transparent()) return;
    const IntRect area = IntRect{dx, dy, src.width(), src.height()}.intersection(dst.rect()).intersection(clip);
    if (area.isEmpty()) return;
    uint32_t* out = dst.data();
    const uint32_t* in = src.constData();
    // An opaque picture keeps alpha 0xFF in every pixel, so at full alpha its rows are copies.
    const bool copy = !src.transparent() && m255 >= 255;
    for (int y = area.y; y < area.y + area.height; ++y) {
        uint32_t* d = out + static_cast<size_t>(y) * dst.stride() + area.x;
        const uint32_t* s = in + static_cast<size_t>(y - dy) * src.stride() + (area.x - dx);
        if (copy)
            std::memcpy(d, s, static_cast<size_t>(area.width) * sizeof(uint32_t));
        else
            blendRow(d, s, static_cast<size_t>(area.width), m255);
    }
}

}  // namespace rt
