// BitmapData::draw: blending a picture through an affine transform.
#include <algorithm>
#include <cmath>

#include "runtime/graphics/BitmapData.h"
#include "runtime/graphics/PixelBlend.h"

namespace rt {
namespace {

bool finite(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool isWhole(double v) { return std::floor(v) == v && std::fabs(v) < 1e9; }

// The pixels whose centres lie inside r, cut to [0, w) x [0, h).
IntRect pixelsWithCentresIn(const Rectangle& r, int w, int h) {
    double x0 = std::ceil(r.x - 0.5), x1 = std::ceil(r.right() - 0.5);
    double y0 = std::ceil(r.y - 0.5), y1 = std::ceil(r.bottom() - 0.5);
    x0 = std::clamp(x0, 0.0, double(w));
    x1 = std::clamp(x1, 0.0, double(w));
    y0 = std::clamp(y0, 0.0, double(h));
    y1 = std::clamp(y1, 0.0, double(h));
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// Bilinear sample at (px, py) in source pixel coordinates (pixel centres at +0.5), mixing
// premultiplied values so that transparent neighbours add no colour; edges are clamped.
uint32_t sampleBilinear(const uint32_t* pixels, int w, int h, double px, double py) {
    double fx = px - 0.5, fy = py - 0.5;
    double ux = std::floor(fx), uy = std::floor(fy);
    uint32_t wx = static_cast<uint32_t>(std::lround((fx - ux) * 256));
    uint32_t wy = static_cast<uint32_t>(std::lround((fy - uy) * 256));
    int x0 = std::clamp(int(ux), 0, w - 1), x1 = std::clamp(int(ux) + 1, 0, w - 1);
    int y0 = std::clamp(int(uy), 0, h - 1), y1 = std::clamp(int(uy) + 1, 0, h - 1);
    const uint32_t p[4] = {pixels[size_t(y0) * w + x0], pixels[size_t(y0) * w + x1], pixels[size_t(y1) * w + x0],
                           pixels[size_t(y1) * w + x1]};
    const uint64_t wt[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    uint64_t a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        uint64_t aw = (p[i] >> 24) * wt[i];
        a += aw;
        r += ((p[i] >> 16) & 0xFF) * aw;
        g += ((p[i] >> 8) & 0xFF) * aw;
        b += (p[i] & 0xFF) * aw;
    }
    if (a == 0) return 0;
    uint32_t alpha = static_cast<uint32_t>((a + 32768) >> 16);
    auto c = [&](uint64_t v) { return static_cast<uint32_t>((v + a / 2) / a); };
    return (alpha << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

}  // namespace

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
    IntRect target = pixelsWithCentresIn(area, width_, height_);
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
    const Matrix inv = m.inverted();
    const int sw = src.width_, sh = src.height_;
    const uint32_t* pixels = src.pixels_.data();
    for (int y = target.y; y < target.y + target.height; ++y) {
        const double cy = y + 0.5;
        uint32_t* to = row(y);
        for (int x = target.x; x < target.x + target.width; ++x) {
            const double cx = x + 0.5;
            const double px = inv.a * cx + inv.c * cy + inv.tx;
            const double py = inv.b * cx + inv.d * cy + inv.ty;
            if (!(px >= 0 && py >= 0 && px < sw && py < sh)) continue;
            uint32_t s;
            if (smoothing) {
                s = sampleBilinear(pixels, sw, sh, px, py);
            } else {
                int u = std::min(int(px), sw - 1), v = std::min(int(py), sh - 1);
                s = pixels[size_t(v) * sw + u];
            }
            const uint32_t sa = pixel::scaleAlpha(s >> 24, m255);
            if (sa == 0) continue;
            to[x] = transparent_ ? pixel::overTransparent(to[x], s, sa) : pixel::overOpaque(to[x], s, sa);
        }
    }
    ++version_;
}

}  // namespace rt
