#include "runtime/graphics/PixelBlend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WOB_X86 1
#endif

namespace rt::pixel {
namespace {

void opaqueScalar(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t sa = scaleAlpha(alphaOf(s), m255);
        if (sa != 0) dst[i] = overOpaque(dst[i], s, sa);
    }
}

#if defined(WOB_X86)
// The same arithmetic as overOpaque on 16-bit lanes: (s * sa + d * (255 - sa)) / 255, rounded.
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blendHalf(__m128i s16, __m128i d16, __m128i m255, bool scaled) {
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (scaled) sa = div255(_mm_mullo_epi16(sa, m255));
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    return div255(_mm_add_epi16(_mm_mullo_epi16(s16, sa), _mm_mullo_epi16(d16, ia)));
}

// Four pixels at a time; groups that are all clear are skipped and all solid ones copied.
size_t opaqueSse2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    const bool scaled = m255 < 255;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i mult = _mm_set1_epi16(static_cast<short>(m255));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mult, scaled);
        __m128i hi = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mult, scaled);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
    return i;
}

__attribute__((target("avx2"))) inline __m256i div255x8(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i blendHalf8(__m256i s16, __m256i d16, __m256i m255, bool scaled) {
    __m256i sa =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (scaled) sa = div255x8(_mm256_mullo_epi16(sa, m255));
    __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), sa);
    return div255x8(_mm256_add_epi16(_mm256_mullo_epi16(s16, sa), _mm256_mullo_epi16(d16, ia)));
}

// Eight pixels at a time. Unpacking and packing both work within 128-bit halves, so the pixel
// order comes back unchanged.
__attribute__((target("avx2"))) size_t opaqueAvx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    const bool scaled = m255 < 255;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i mult = _mm256_set1_epi16(static_cast<short>(m255));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i a = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        if (!scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = blendHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mult, scaled);
        __m256i hi = blendHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mult, scaled);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_or_si256(_mm256_packus_epi16(lo, hi), alphaMask));
    }
    return i;
}

bool cpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

bool blendPathAvailable(BlendPath path) {
    switch (path) {
        case BlendPath::Scalar: return true;
#if defined(WOB_X86)
        case BlendPath::Vector128: return true;
        case BlendPath::Vector256: return cpuHasAvx2();
#else
        default: return false;
#endif
    }
    return false;
}

void blendRowOntoOpaqueWith(BlendPath path, uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0 || !blendPathAvailable(path)) return;
    size_t done = 0;
#if defined(WOB_X86)
    if (path == BlendPath::Vector256) done = opaqueAvx2(dst, src, n, m255);
    if (path != BlendPath::Scalar) done += opaqueSse2(dst + done, src + done, n - done, m255);
#endif
    opaqueScalar(dst + done, src + done, n - done, m255);
}

void blendRowOntoOpaque(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
#if defined(WOB_X86)
    blendRowOntoOpaqueWith(cpuHasAvx2() ? BlendPath::Vector256 : BlendPath::Vector128, dst, src, n, m255);
#else
    blendRowOntoOpaqueWith(BlendPath::Scalar, dst, src, n, m255);
#endif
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
