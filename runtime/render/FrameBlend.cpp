#include "runtime/render/FrameBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WOB_FRAME_BLEND_AVX2 1
#endif

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/CpuFeatures.h"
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

// The constants of one row blend.
struct Wide {
    bool scaled;
    __m256i zero, alphaMask, mult, alphaLo, alphaHi;
};

WOB_AVX2 Wide wideFor(uint32_t m255) {
    // Spread each pixel's alpha byte over its four 16-bit channels (low and high pixel pairs).
    return {m255 < 255,
            _mm256_setzero_si256(),
            _mm256_set1_epi32(static_cast<int>(0xFF000000u)),
            _mm256_set1_epi16(static_cast<short>(m255)),
            _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7,
                             -1, 7, -1, 7, -1),
            _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11, -1, 11, -1, 11,
                             -1, 15, -1, 15, -1, 15, -1, 15, -1)};
}

// Eight source pixels s over the eight pixels at dst.
WOB_AVX2 void blend8(uint32_t* dst, __m256i s, const Wide& k) {
    __m256i a = _mm256_and_si256(s, k.alphaMask);
    if (_mm256_testz_si256(a, a)) return;
    if (!k.scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, k.alphaMask)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s);
        return;
    }
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i lo = blendHalf(_mm256_unpacklo_epi8(s, k.zero), _mm256_unpacklo_epi8(d, k.zero),
                           _mm256_shuffle_epi8(s, k.alphaLo), k.scaled, k.mult);
    __m256i hi = blendHalf(_mm256_unpackhi_epi8(s, k.zero), _mm256_unpackhi_epi8(d, k.zero),
                           _mm256_shuffle_epi8(s, k.alphaHi), k.scaled, k.mult);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_or_si256(_mm256_packus_epi16(lo, hi), k.alphaMask));
}

__attribute__((target("avx2"))) void blendRowAvx2(uint32_t* dst, const uint32_t* src, size_t n, uint32_t m255) {
    const Wide k = wideFor(m255);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) blend8(dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), k);
    if (i < n) pixel::blendRowOntoOpaque(dst + i, src + i, n - i, m255);
}

// Rows sampled through one list of source columns, src[column[i]] for target pixel i. The
// columns are the same on every row, so how each eight target pixels are fetched is worked out
// once: from one load of eight neighbouring source pixels and a shuffle (an enlarged picture),
// or by a gather.
class SampledColumns {
public:
    __attribute__((target("avx2"))) SampledColumns(const int* column, size_t n, int srcWidth)
        : column_(column), n_(n), first_(n / 8), shuffle_(n / 8 * 8) {
        for (size_t g = 0; g < first_.size(); ++g) {
            const int* c = column + g * 8;
            const bool near = c[0] <= c[7] && c[7] - c[0] < 8 && c[0] + 8 <= srcWidth;
            first_[g] = near ? c[0] : -1;
            for (int k = 0; k < 8; ++k) shuffle_[g * 8 + k] = near ? c[k] - c[0] : 0;
        }
    }

    // dst[i] := src[column[i]]: the sampled row of an opaque picture at full alpha, which
    // replaces what it covers.
    __attribute__((target("avx2"))) void row(uint32_t* dst, const uint32_t* src) const {
        for (size_t g = 0; g < first_.size(); ++g)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + g * 8), group(g, src));
        for (size_t i = first_.size() * 8; i < n_; ++i) dst[i] = src[column_[i]];
    }

    // src[column[i]] over dst[i] for an opaque target row, in one pass with no sampled row in
    // between.
    __attribute__((target("avx2"))) void blendRow(uint32_t* dst, const uint32_t* src, uint32_t m255) const {
        const Wide k = wideFor(m255);
        for (size_t g = 0; g < first_.size(); ++g) blend8(dst + g * 8, group(g, src), k);
        const size_t done = first_.size() * 8;
        uint32_t rest[8];
        for (size_t i = done; i < n_; ++i) rest[i - done] = src[column_[i]];
        if (done < n_) pixel::blendRowOntoOpaque(dst + done, rest, n_ - done, m255);
    }

private:
    // The eight source pixels of target pixels 8g .. 8g + 7.
    __attribute__((target("avx2"))) __m256i group(size_t g, const uint32_t* src) const {
        if (first_[g] >= 0)
            return _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + first_[g])),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shuffle_.data() + g * 8)));
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(src),
                                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(column_ + g * 8)), 4);
    }

    const int* column_;
    size_t n_;
    std::vector<int> first_;    // per eight target pixels: the first source column, or -1 to gather
    std::vector<int> shuffle_;  // per target pixel: its source column less the first
};

#endif

}  // namespace

uint32_t FrameBlend::alphaFactor(double alpha) { return pixel::alphaStep(alpha); }

bool FrameBlend::hasWideRows() {
#ifdef WOB_FRAME_BLEND_AVX2
    return cpu::hasAvx2();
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

void FrameBlend::scaledOverOpaque(BitmapData& dst, const BitmapData& src, const Matrix& m, uint32_t m255) {
    if (m255 == 0 || dst.disposed() || src.disposed() || dst.transparent() || m.b != 0 || m.c != 0 ||
        !m.isInvertible())
        return;
    const int sw = src.width(), sh = src.height();
    Rectangle covered = m.transformRect({0, 0, double(sw), double(sh)});
    covered = covered.intersection({0, 0, double(dst.width()), double(dst.height())});
    if (covered.isEmpty()) return;
    const IntRect target = pixelsWithCentresIn(covered, dst.rect());
    if (target.isEmpty()) return;

    // Each target pixel takes the source pixel under its centre. The source column of each
    // target column is the same on every row; the columns the source reaches are one run.
    const Matrix inv = m.inverted();
    std::vector<int> column;
    column.reserve(size_t(target.width));
    int first = -1;
    for (int i = 0; i < target.width; ++i) {
        const double px = inv.a * (target.x + i + 0.5) + inv.tx;
        if (!(px >= 0 && px < sw)) {
            if (first >= 0) break;
            continue;
        }
        if (first < 0) first = i;
        column.push_back(std::min(int(px), sw - 1));
    }
    if (column.empty()) return;
    const int x0 = target.x + first;
    const size_t n = column.size();
    const bool wide = hasWideRows();
    // An opaque picture at full alpha replaces what it covers: target rows that take the same
    // source row are the same pixels.
    const bool replaces = !src.transparent() && m255 >= 255;
#ifdef WOB_FRAME_BLEND_AVX2
    std::optional<SampledColumns> sampled;
    if (wide) sampled.emplace(column.data(), n, sw);
#endif
    const uint32_t* lastRow = nullptr;
    int lastSource = -1;
    std::vector<uint32_t> line(wide ? 0 : n);
    for (int y = target.y; y < target.y + target.height; ++y) {
        const double py = inv.d * (y + 0.5) + inv.ty;
        if (!(py >= 0 && py < sh)) continue;
        const int sourceRow = std::min(int(py), sh - 1);
        const uint32_t* from = src.constData() + size_t(sourceRow) * src.stride();
        uint32_t* to = dst.data() + size_t(y) * dst.stride() + x0;
        if (replaces) {
            if (sourceRow == lastSource)
                std::memcpy(to, lastRow, n * sizeof(uint32_t));
#ifdef WOB_FRAME_BLEND_AVX2
            else if (sampled)
                sampled->row(to, from);
#endif
            else
                for (size_t i = 0; i < n; ++i) to[i] = from[column[i]];
            lastRow = to;
            lastSource = sourceRow;
            continue;
        }
#ifdef WOB_FRAME_BLEND_AVX2
        if (sampled) {
            sampled->blendRow(to, from, m255);
            continue;
        }
#endif
        for (size_t i = 0; i < n; ++i) line[i] = from[column[i]];
        pixel::blendRowOntoOpaque(to, line.data(), n, m255);
    }
}

}  // namespace rt
