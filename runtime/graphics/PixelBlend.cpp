/*
 * Blends a row of source pixels over a destination row, with an extra opacity m255 from 0 to 255.
 * The entry points pick a path the processor supports; the vector loops handle whole groups and
 * return how many pixels they did, and the scalar loops finish the row. A change to the arithmetic
 * in one path has to be made in the others too, or the same row would look different depending on
 * the processor and on where its groups end. One family writes solid pixels, the other computes
 * the destination's alpha as well.
 */
#include "runtime/graphics/PixelBlend.h"

#include "runtime/graphics/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WOB_X86 1
#endif

namespace rt::pixel {
namespace {

void opaqueScalar(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        // The opacity scales the source alpha first, so a faint pixel can round down to nothing
        // and leave the destination alone.
        uint32_t sa = scaleAlpha(alphaOf(s), m255);
        if (sa != 0) dst[i] = overOpaque(dst[i], s, sa);
    }
}

void transparentScalar(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = src[i];
        uint32_t sa = scaleAlpha(alphaOf(s), m255);
        if (sa == 0) continue;
        dst[i] = overTransparent(dst[i], s, sa);
    }
}

#if defined(WOB_X86)
// The same arithmetic as overOpaque on 16-bit lanes: (s * sa + d * (255 - sa)) / 255, rounded.
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i blendHalf(__m128i s16, __m128i d16, __m128i m255, bool scaled) {
    // Blends two pixels of four 16-bit lanes each. Lane 3 holds the alpha, and the two shuffles
    // copy it over all lanes of its own pixel, in the low and then the high half.
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (scaled) sa = div255(_mm_mullo_epi16(sa, m255));
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    // The weights add up to 255, so the sum stays within 65025 and the low 16 bits of each product
    // are enough. With s = 200, d = 100 and sa = 128: 25600 + 12700 = 38300, giving 150.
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
        // The mask has one bit per byte, so 0xFFFF means that all four comparisons held.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        // Copying is right only at full opacity; with m255 below 255 even solid pixels have to be
        // mixed.
        if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Interleaving with zero widens each byte to 16 bits, leaving room for the products.
        __m128i lo = blendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mult, scaled);
        __m128i hi = blendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mult, scaled);
        // The blend also ran over the alpha lane, whose result is of no use; the OR sets it to 255
        // so the row stays solid.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
    }
    // At most three pixels remain for the scalar loop.
    return i;
}

// The target attribute allows AVX2 instructions in this function alone, so it may run only where
// the processor has them; blendPathAvailable guards that.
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
        // All 32 mask bits set read as -1 in the signed result.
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

// Source over onto straight-alpha pixels, eight at a time in 32-bit lanes, with the arithmetic of
// overTransparent: W = sa * 255 + da * (255 - sa), a = sa + div255(da * (255 - sa)) and
// c = (s.c * sa * 255 + d.c * da * (255 - sa) + W / 2) / W. The quotient comes from one float
// reciprocal of W per pixel; it is then within one of the exact one (numerators stay below
// 2^24, quotients below 256), and one step up or down on the integer remainder makes it exact.
__attribute__((target("avx2"))) inline __m256i div255x32(__m256i x) {
    x = _mm256_add_epi32(x, _mm256_set1_epi32(128));
    return _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
}

__attribute__((target("avx2"))) size_t transparentAvx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    const bool scaled = m255 < 255;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i mult = _mm256_set1_epi32(static_cast<int>(m255));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i sa = _mm256_srli_epi32(s, 24);
        if (scaled) sa = div255x32(_mm256_mullo_epi32(sa, mult));
        // Tested after scaling, so alpha 1 at opacity 100 (100 / 255 rounds to 0) counts as clear
        // too.
        const __m256i clear = _mm256_cmpeq_epi32(sa, zero);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (!scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i da = _mm256_srli_epi32(d, 24);
        const __m256i ws = _mm256_mullo_epi32(sa, full);
        const __m256i wd = _mm256_mullo_epi32(da, _mm256_sub_epi32(full, sa));
        // With sa = da = 128: ws = 32640, wd = 128 * 127 = 16256 and w = 48896. The resulting
        // alpha is 128 + 64 = 192, and channels 200 over 100 give 167.
        const __m256i w = _mm256_add_epi32(ws, wd);
        const __m256i half = _mm256_srli_epi32(w, 1);
        // w is zero only where both alphas are zero. The division then yields infinity, but such a
        // pixel is clear and its result is discarded by the final blend.
        const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(w));
        __m256i out = _mm256_slli_epi32(_mm256_add_epi32(sa, div255x32(wd)), 24);
        // The three colour channels share w and its reciprocal, so one division per pixel serves
        // them all.
        for (int shift = 0; shift < 24; shift += 8) {
            const __m256i sc = _mm256_and_si256(_mm256_srli_epi32(s, shift), byte);
            const __m256i dc = _mm256_and_si256(_mm256_srli_epi32(d, shift), byte);
            const __m256i num =
                _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(sc, ws), _mm256_mullo_epi32(dc, wd)), half);
            __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(num), reciprocal));
            const __m256i rest = _mm256_sub_epi32(num, _mm256_mullo_epi32(q, w));
            // rest >= w: one too small; rest < 0: one too large (the masks are all ones, -1).
            q = _mm256_sub_epi32(q, _mm256_cmpgt_epi32(rest, _mm256_sub_epi32(w, _mm256_set1_epi32(1))));
            q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(zero, rest));
            out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_and_si256(q, byte), shift));
        }
        // A clear source leaves the target pixel as it was.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(out, d, clear));
    }
    return i;
}

#endif

}  // namespace

// The 128-bit path counts as present on every x86 build, while the 256-bit one depends on a test
// at run time.
bool blendPathAvailable(BlendPath path) {
    switch (path) {
        case BlendPath::Scalar: return true;
#if defined(WOB_X86)
        case BlendPath::Vector128: return true;
        case BlendPath::Vector256: return cpu::hasAvx2();
#else
        default: return false;
#endif
    }
    return false;
}

// An unavailable path draws nothing rather than falling back to another, so callers have to choose
// one that blendPathAvailable accepts.
void blendRowOntoOpaqueWith(BlendPath path, uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0 || !blendPathAvailable(path)) return;
    size_t done = 0;
#if defined(WOB_X86)
    // Each stage continues where the one before stopped. On the 256-bit path a row of 15 pixels is
    // done as 8, then 4, then 3 by the scalar loop.
    if (path == BlendPath::Vector256) done = opaqueAvx2(dst, src, n, m255);
    if (path != BlendPath::Scalar) done += opaqueSse2(dst + done, src + done, n - done, m255);
#endif
    opaqueScalar(dst + done, src + done, n - done, m255);
}

void blendRowOntoOpaque(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
#if defined(WOB_X86)
    blendRowOntoOpaqueWith(cpu::hasAvx2() ? BlendPath::Vector256 : BlendPath::Vector128, dst, src, n, m255);
#else
    blendRowOntoOpaqueWith(BlendPath::Scalar, dst, src, n, m255);
#endif
}

// There is no 128-bit loop for this kind of destination: Vector128 is accepted but does the whole
// row in the scalar loop.
void blendRowOntoTransparentWith(BlendPath path, uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    if (m255 == 0 || !blendPathAvailable(path)) return;
    size_t done = 0;
#if defined(WOB_X86)
    if (path == BlendPath::Vector256) done = transparentAvx2(dst, src, n, m255);
#endif
    transparentScalar(dst + done, src + done, n - done, m255);
}

void blendRowOntoTransparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
#if defined(WOB_X86)
    // Without AVX2 the scalar path is named directly, since Vector128 would do the same work here.
    blendRowOntoTransparentWith(cpu::hasAvx2() ? BlendPath::Vector256 : BlendPath::Scalar, dst, src, n, m255);
#else
    blendRowOntoTransparentWith(BlendPath::Scalar, dst, src, n, m255);
#endif
}

}  // namespace rt::pixel
