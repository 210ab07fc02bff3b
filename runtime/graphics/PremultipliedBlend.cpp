/*
 * Blends rows of premultiplied pixels over opaque rows. The entry point lets the AVX2 loop take as
 * many whole groups of eight pixels as fit, when the processor has that unit, and hands what is
 * left to the scalar loop. Both loops use the same rounding and the same shortcut for zero pixels,
 * so a change to the arithmetic of one has to be made in the other.
 */
#include "runtime/graphics/PremultipliedBlend.h"

#include <algorithm>

#include "runtime/graphics/CpuFeatures.h"
#include "runtime/graphics/PixelBlend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WOB_X86 1
#endif

namespace rt::premultiplied {
namespace {

#if defined(WOB_X86)
// The 16-bit lanes cannot overflow: the largest product, 255 * 255 = 65025, becomes 65153 after
// the rounding term and 65407 after adding its own high byte, still below 65536.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// Four pixels widened to 16 bits per channel: the scaled source plus the target's share.
__attribute__((target("avx2"))) inline __m256i overHalf(__m256i s16, __m256i d16, bool scaled, __m256i mult) {
    if (scaled) s16 = div255x16(_mm256_mullo_epi16(s16, mult));
    // Copies each pixel's alpha, its fourth lane, over all four of its lanes. It is taken after
    // scaling, so the target's share follows the scaled alpha.
    const __m256i a16 =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm256_add_epi16(s16, div255x16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16))));
}

// Eight pixels at a time; returns how many it did.
__attribute__((target("avx2"))) size_t overAvx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    const bool scaled = m255 < 255;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i mult = _mm256_set1_epi16(static_cast<short>(m255));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Zero source pixels leave the target unwritten, as the scalar loop does.
        if (_mm256_testz_si256(s, s)) continue;
        if (!scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Unpacking and packing both work within 128-bit halves, so packus restores the pixel
        // order without a permute.
        const __m256i lo = overHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), scaled, mult);
        const __m256i hi = overHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), scaled, mult);
        // packus caps each channel at 255, as pixman's saturating add does.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaMask));
    }
    return i;
}

#endif

}  // namespace

void overOpaqueRowPlain(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        if (s == 0) continue;
        if (m255 < 255) {
            uint32_t scaled = 0;
            for (int shift : {24, 16, 8, 0}) scaled |= pixel::div255(((s >> shift) & 0xFF) * m255) << shift;
            s = scaled;
        }
        const uint32_t ia = 255 - (s >> 24), d = dst[i];
        uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            // The sum can pass 255 when a colour exceeds its alpha: colour 200 with alpha 100 over
            // 255 gives 200 + 155 = 355, capped at 255.
            const uint32_t c = ((s >> shift) & 0xFF) + pixel::div255(((d >> shift) & 0xFF) * ia);
            out |= std::min(c, 255u) << shift;
        }
        dst[i] = out;
    }
}

void overOpaqueRow(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0) return;
    size_t done = 0;
#if defined(WOB_X86)
    if (cpu::hasAvx2()) done = overAvx2(dst, src, n, m255);
#endif
    // For n = 19 the wide loop does 16 pixels and this call the last 3; without AVX2 it does all
    // 19.
    overOpaqueRowPlain(dst + done, src + done, n - done, m255);
}

}  // namespace rt::premultiplied
