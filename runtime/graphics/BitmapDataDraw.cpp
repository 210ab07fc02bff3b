// BitmapData::draw: blending a picture through an affine transform.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/PixelBlend.h"
#include "runtime/graphics/PremultipliedBlend.h"

namespace rt {
namespace {

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool isWhole(double v) { return std::floor(v) == v && std::fabs(v) < 1e9; }

// Mix of two packed pixels, the second weighted w/256, each channel rounded to nearest. Two
// channels share one 32-bit multiply (16 bits each, which a weighted sum of bytes fits).
inline uint32_t lerp(uint32_t p0, uint32_t p1, uint32_t w) {
    const uint32_t iw = 256 - w;
    uint32_t rb = ((((p0 & 0xFF00FF) * iw + (p1 & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF);
    uint32_t ag = ((((p0 >> 8) & 0xFF00FF) * iw + ((p1 >> 8) & 0xFF00FF) * w + 0x800080) & 0xFF00FF00);
    return rb | ag;
}

// Bilinear mix of four pixels (top-left, top-right, bottom-left, bottom-right) with weights
// wx, wy in 1/256 steps: across, then down. Colours are mixed premultiplied so that clear
// neighbours add no colour; all-solid and all-clear neighbourhoods skip that step.
inline uint32_t mix4(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy) {
    if ((p00 & p10 & p01 & p11) >> 24 == 255) return lerp(lerp(p00, p10, wx), lerp(p01, p11, wx), wy);
    if ((p00 | p10 | p01 | p11) >> 24 == 0) return 0;
    uint32_t top = lerp(pixel::premultiply(p00), pixel::premultiply(p10), wx);
    uint32_t bottom = lerp(pixel::premultiply(p01), pixel::premultiply(p11), wx);
    return pixel::unpremultiply(lerp(top, bottom, wy));
}

// Where a sample at source coordinate p (pixel centres at +0.5) falls for bilinear mixing: the
// two neighbouring pixels (clamped to the picture) and the weight of the second.
struct Tap {
    int i0, i1;
    uint32_t w;
};

inline Tap tapAt(double p, int size) {
    double f = p - 0.5;
    double fl = std::floor(f);
    int i = int(fl);
    uint32_t w = static_cast<uint32_t>((f - fl) * 256 + 0.5);
    if (w == 256) {
        ++i;
        w = 0;
    }
    return {std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), w};
}

inline uint32_t sampleBilinear(const uint32_t* pixels, int w, int h, double px, double py) {
    Tap tx = tapAt(px, w), ty = tapAt(py, h);
    const uint32_t* r0 = pixels + size_t(ty.i0) * w;
    const uint32_t* r1 = pixels + size_t(ty.i1) * w;
    return mix4(r0[tx.i0], r0[tx.i1], r1[tx.i0], r1[tx.i1], tx.w, ty.w);
}

}  // namespace

const uint32_t* BitmapData::premultipliedPixels() const {
    if (!transparent_) return pixels_.data();
    if (!premultipliedKnown_ || premultipliedVersion_ != version_) {
        premultiplied_.resize(pixels_.size());
        // Pictures are mostly clear and solid pixels: convert each run of one value once.
        uint32_t lastIn = 0, lastOut = 0;
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const uint32_t p = pixels_[i];
            if (p != lastIn) {
                lastIn = p;
                lastOut = p >> 24 == 0 ? 0 : pixel::premultiply(p);
            }
            premultiplied_[i] = lastOut;
        }
        premultipliedVersion_ = version_;
        premultipliedKnown_ = true;
    }
    return premultiplied_.data();
}

bool BitmapData::drawTransformedOntoOpaque(const BitmapData& src, const Matrix& m, uint32_t m255, const IntRect& target,
                                           bool smoothing) {
    // pixman maps target pixels to source points through the inverse; its fixed-point transform
    // refuses matrices too large for it, and those pictures are drawn by our own rule instead.
    const Matrix inv = m.inverted();
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    ft.m[0][0] = inv.a, ft.m[0][1] = inv.c, ft.m[0][2] = inv.tx;
    ft.m[1][0] = inv.b, ft.m[1][1] = inv.d, ft.m[1][2] = inv.ty;
    pixman_transform_t t;
    if (!pixman_transform_from_pixman_f_transform(&t, &ft)) return false;
    if (!smoothing) {
        // pixman's nearest sample takes the pixel under a point one fixed-point step before the
        // mapped centre; moving the mapping one step on takes the pixel under the centre itself,
        // as our rule does (a centre on a pixel's left or top edge is that pixel's).
        t.matrix[0][2] += pixman_fixed_e;
        t.matrix[1][2] += pixman_fixed_e;
    }

    // A drawing asked for again the same way is resampled once (pixman SRC: the samples its OVER
    // would blend) and from then on blended from the kept samples with OVER's own rounding.
    if (!src.kept_) src.kept_ = std::make_unique<KeptDrawings>();
    const KeptDrawings::Key key{src.version_, m, target, smoothing};
    auto blendKept = [&](const uint32_t* samples) {
        for (int y = 0; y < target.height; ++y)
            premultiplied::overOpaqueRow(row(target.y + y) + target.x, samples + size_t(y) * target.width,
                                         size_t(target.width), m255);
        ++version_;
        return true;
    };
    if (const uint32_t* samples = src.kept_->find(key)) return blendKept(samples);

    // pixman only reads the source.
    auto* from = const_cast<uint32_t*>(src.premultipliedPixels());
    pixman_image_t* s =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, src.width_, src.height_, from, src.width_ * int(sizeof(uint32_t)));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, smoothing ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Smoothed scaled pictures clamp at their edges, and the target rectangle is exactly the
    // covered pixels; a smoothed rotated one mixes with clear beyond its edges. Without
    // smoothing, points beyond the edges are clear and leave the target as it was.
    pixman_image_set_repeat(s, smoothing && m.b == 0 && m.c == 0 ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    if (uint32_t* room = src.kept_->keep(key)) {
        pixman_image_t* k = pixman_image_create_bits(PIXMAN_a8r8g8b8, target.width, target.height, room,
                                                     target.width * int(sizeof(uint32_t)));
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, k, target.x, target.y, 0, 0, 0, 0, target.width,
                                 target.height);
        pixman_image_unref(k);
        pixman_image_unref(s);
        return blendKept(room);
    }

    pixman_image_t* d =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * int(sizeof(uint32_t)));
    pixman_image_t* mask = nullptr;
    if (m255 < 255) {
        const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(m255 * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, s, mask, d, target.x, target.y, 0, 0, target.x, target.y, target.width,
                             target.height);
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(s);
    pixman_image_unref(d);
    ++version_;
    return true;
}

void BitmapData::draw(const BitmapData& src, const Matrix& m, double alpha, const Rectangle* clip, bool smoothing) {
    if (disposed_ || src.disposed_ || !finite(m) || !std::isfinite(alpha) || !(alpha > 0)) return;
    if (&src == this) {
        // Drawing a picture into itself reads the picture as it was before the call.
        auto before = clone();
        draw(*before, m, alpha, clip, smoothing);
        return;
    }
    const uint32_t m255 = pixel::alphaStep(alpha);
    if (m255 == 0) return;

    Rectangle area = m.transformRect({0, 0, double(src.width_), double(src.height_)});
    area = area.intersection({0, 0, double(width_), double(height_)});
    if (clip) {
        if (!std::isfinite(clip->x) || !std::isfinite(clip->y) || !std::isfinite(clip->width) ||
            !std::isfinite(clip->height))
            return;
        area = area.intersection(*clip);
    }
    if (area.isEmpty()) return;
    IntRect target = pixelsWithCentresIn(area, rect());
    if (target.isEmpty()) return;

    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && isWhole(m.tx) && isWhole(m.ty)) {
        // Whole-pixel move: blend rows directly.
        const int dx = int(m.tx), dy = int(m.ty);
        for (int y = target.y; y < target.y + target.height; ++y) {
            const uint32_t* from = src.row(y - dy) + (target.x - dx);
            uint32_t* to = row(y) + target.x;
            if (transparent_)
                pixel::blendRowOntoTransparent(to, from, target.width, m255);
            else
                pixel::blendRowOntoOpaque(to, from, target.width, m255);
        }
        ++version_;
        return;
    }

    if (!m.isInvertible()) return;
    if (!transparent_ && (smoothing || m.b != 0 || m.c != 0) &&
        drawTransformedOntoOpaque(src, m, m255, target, smoothing))
        return;
    const Matrix inv = m.inverted();
    const int sw = src.width_, sh = src.height_;
    const uint32_t* pixels = src.pixels_.data();
    // Each target row is sampled into a buffer (0 where the source does not reach), then blended.
    std::vector<uint32_t> line(size_t(target.width));
    auto blend = [&](int y) {
        uint32_t* to = row(y) + target.x;
        if (transparent_)
            pixel::blendRowOntoTransparent(to, line.data(), line.size(), m255);
        else
            pixel::blendRowOntoOpaque(to, line.data(), line.size(), m255);
    };

    if (m.b == 0 && m.c == 0) {
        // Scaling and moving only: source columns are the same on every row, so work them out once.
        std::vector<int> column(line.size());
        std::vector<Tap> taps(smoothing ? line.size() : 0);
        for (size_t i = 0; i < line.size(); ++i) {
            const double px = inv.a * (target.x + int(i) + 0.5) + inv.tx;
            column[i] = (px >= 0 && px < sw) ? std::min(int(px), sw - 1) : -1;
            if (smoothing) taps[i] = tapAt(px, sw);
        }
        for (int y = target.y; y < target.y + target.height; ++y) {
            const double py = inv.d * (y + 0.5) + inv.ty;
            if (!(py >= 0 && py < sh)) continue;
            if (smoothing) {
                const Tap ty = tapAt(py, sh);
                const uint32_t* r0 = pixels + size_t(ty.i0) * sw;
                const uint32_t* r1 = pixels + size_t(ty.i1) * sw;
                for (size_t i = 0; i < line.size(); ++i) {
                    const Tap& tx = taps[i];
                    line[i] = column[i] < 0 ? 0 : mix4(r0[tx.i0], r0[tx.i1], r1[tx.i0], r1[tx.i1], tx.w, ty.w);
                }
            } else {
                const uint32_t* r = pixels + size_t(std::min(int(py), sh - 1)) * sw;
                for (size_t i = 0; i < line.size(); ++i) line[i] = column[i] < 0 ? 0 : r[column[i]];
            }
            blend(y);
        }
        ++version_;
        return;
    }

    for (int y = target.y; y < target.y + target.height; ++y) {
        const double cy = y + 0.5;
        const double rowX = inv.c * cy + inv.tx, rowY = inv.d * cy + inv.ty;
        bool any = false;
        for (size_t i = 0; i < line.size(); ++i) {
            const double cx = target.x + int(i) + 0.5;
            const double px = inv.a * cx + rowX;
            const double py = inv.b * cx + rowY;
            if (!(px >= 0 && py >= 0 && px < sw && py < sh)) {
                line[i] = 0;
                continue;
            }
            any = true;
            line[i] = smoothing ? sampleBilinear(pixels, sw, sh, px, py)
                                : pixels[size_t(std::min(int(py), sh - 1)) * sw + std::min(int(px), sw - 1)];
        }
        if (any) blend(y);
    }
    ++version_;
}

}  // namespace rt
