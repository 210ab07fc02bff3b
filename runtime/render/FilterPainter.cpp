#include "runtime/render/FilterPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DropShadowFilter.h"
#include "runtime/graphics/PixelBlend.h"

namespace rt {
namespace {

// Coordinates further out than this are cut there, so that growing areas cannot overflow.
constexpr double kFarEdge = double(int64_t{1} << 40);
constexpr double kFarOffset = double(int64_t{1} << 24);

// A pixel area [x0, x1) x [y0, y1) of the target, with 64-bit edges.
struct Area {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t width() const { return empty() ? 0 : x1 - x0; }
    int64_t height() const { return empty() ? 0 : y1 - y0; }
    int64_t size() const { return width() * height(); }
    bool contains(int64_t x, int64_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    Area meet(const Area& o) const {
        Area a{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        return a.empty() ? Area{} : a;
    }
    // The smallest area holding both.
    Area join(const Area& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    Area moved(int64_t dx, int64_t dy) const { return empty() ? Area{} : Area{x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
    Area grown(int64_t sx, int64_t sy) const { return empty() ? Area{} : Area{x0 - sx, y0 - sy, x1 + sx, y1 + sy}; }
};

Area areaOf(const IntRect& r) { return {r.x, r.y, int64_t{r.x} + r.width, int64_t{r.y} + r.height}; }

int64_t edge(double v) { return static_cast<int64_t>(std::clamp(v, -kFarEdge, kFarEdge)); }

// The whole pixels a rectangle touches, with one more all round for anti-aliased edges.
Area outward(const Rectangle& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !(r.width > 0) || !(r.height > 0)) return {};
    return Area{edge(std::floor(r.x)), edge(std::floor(r.y)), edge(std::ceil(r.right())), edge(std::ceil(r.bottom()))}
        .grown(1, 1);
}

// One filter as pixels of the target.
struct Step {
    DropShadowFilter filter;
    int64_t dx = 0, dy = 0;  // where the shadow goes
    int rx = 0, ry = 0;      // blur radius of one pass
    int passes = 0;
    int64_t spreadX() const { return int64_t{rx} * passes; }
    int64_t spreadY() const { return int64_t{ry} * passes; }
};

int radius(double blur, double scale) {
    return static_cast<int>(std::floor(std::min(blur * scale, DropShadowFilter::kMaxBlur) / 2));
}

Step plan(const DropShadowFilter& f, double scale) {
    Step s;
    s.filter = f;
    const double length = std::clamp(f.distance * scale, -kFarOffset, kFarOffset);
    const double radians = f.angle * std::numbers::pi / 180;
    s.dx = static_cast<int64_t>(std::lround(length * std::cos(radians)));
    s.dy = static_cast<int64_t>(std::lround(length * std::sin(radians)));
    s.rx = radius(f.blurX, scale);
    s.ry = radius(f.blurY, scale);
    s.passes = f.quality;
    return s;
}

std::shared_ptr<BitmapData> pictureOf(const Area& a) {
    if (a.empty() || a.width() > BitmapData::kMaxSide || a.height() > BitmapData::kMaxSide) return nullptr;
    return BitmapData::tryCreate(static_cast<int>(a.width()), static_cast<int>(a.height()), true, 0);
}

// Shadow alphas are kept with this many fraction bits while they are blurred, so that a wide,
// faint blur does not round away to nothing pass by pass.
constexpr int kFractionBits = 8;

// Rounded division of a window's sum by the window's width, by multiplying with a 36-bit
// reciprocal: exact for every sum below 2^25 and every width below 2^8 (the error stays under
// 2^-11, less than one step of 1 / width), which covers the widest blur of the largest alphas.
class WindowMean {
public:
    explicit WindowMean(uint32_t window) : window_(window), reciprocal_(((uint64_t{1} << 36) + window - 1) / window) {}
    uint32_t operator()(uint32_t sum) const {
        return static_cast<uint32_t>((uint64_t{sum + window_ / 2} * reciprocal_) >> 36);
    }

private:
    uint32_t window_;
    uint64_t reciprocal_;
};

// One box pass along a row of n values: each becomes the rounded mean of the 2r + 1 values
// around it, those past the ends counting as `outside`.
void blurRow(uint32_t* line, int64_t n, int r, uint32_t outside, std::vector<uint32_t>& scratch) {
    scratch.assign(line, line + n);
    auto value = [&](int64_t j) { return j >= 0 && j < n ? scratch[j] : outside; };
    const WindowMean mean(2 * static_cast<uint32_t>(r) + 1);
    uint32_t sum = 0;
    for (int64_t j = -r; j <= r; ++j) sum += value(j);
    for (int64_t i = 0; i < n; ++i) {
        line[i] = mean(sum);
        sum += value(i + r + 1);
        sum -= value(i - r);
    }
}

// The same pass down every column at once, row by row, so the pixels are read in memory order.
void blurColumns(uint32_t* shade, int64_t width, int64_t height, int r, uint32_t outside,
                 std::vector<uint32_t>& scratch, std::vector<uint32_t>& sums) {
    scratch.assign(shade, shade + width * height);
    auto row = [&](int64_t y) { return y >= 0 && y < height ? scratch.data() + y * width : nullptr; };
    const WindowMean mean(2 * static_cast<uint32_t>(r) + 1);
    sums.assign(static_cast<size_t>(width), 0);
    for (int64_t j = -r; j <= r; ++j) {
        const uint32_t* in = row(j);
        for (int64_t x = 0; x < width; ++x) sums[x] += in ? in[x] : outside;
    }
    for (int64_t y = 0; y < height; ++y) {
        uint32_t* out = shade + y * width;
        for (int64_t x = 0; x < width; ++x) out[x] = mean(sums[x]);
        const uint32_t* add = row(y + r + 1);
        const uint32_t* drop = row(y - r);
        for (int64_t x = 0; x < width; ++x) sums[x] = sums[x] + (add ? add[x] : outside) - (drop ? drop[x] : outside);
    }
}

void blur(std::vector<uint32_t>& shade, int64_t width, int64_t height, const Step& s, int passes, uint32_t outside) {
    std::vector<uint32_t> scratch, sums;
    for (int pass = 0; pass < passes; ++pass) {
        if (s.rx > 0)
            for (int64_t y = 0; y < height; ++y) blurRow(shade.data() + y * width, width, s.rx, outside, scratch);
        if (s.ry > 0) blurColumns(shade.data(), width, height, s.ry, outside, scratch, sums);
    }
}

// The shadow's alpha from a blurred alpha b (kFractionBits fraction bits): b x strength rounded
// to the nearest whole alpha, halves up, at most 255.
class Strength {
public:
    explicit Strength(double strength)
        : strength_(strength),
          isWhole_(strength >= 0 && strength <= DropShadowFilter::kMaxStrength && strength == std::floor(strength)),
          whole_(isWhole_ ? static_cast<uint32_t>(strength) : 0) {}
    uint32_t operator()(uint32_t b) const {
        // A whole strength keeps to integers: the exact product, rounded by adding a half.
        if (isWhole_) return std::min<uint32_t>(255, (b * whole_ + (1u << (kFractionBits - 1))) >> kFractionBits);
        const double scaled = std::ldexp(static_cast<double>(b) * strength_, -kFractionBits);
        return static_cast<uint32_t>(std::min(255L, std::lround(scaled)));
    }

private:
    double strength_;
    bool isWhole_;
    uint32_t whole_;
};

uint32_t withAlpha(uint32_t rgb, uint32_t a) { return a == 0 ? 0 : (a << 24) | rgb; }

// One pixel of the result from the object's pixel o and the shadow's alpha there.
uint32_t compose(const DropShadowFilter& f, uint32_t o, uint32_t shadowAlpha) {
    const uint32_t oa = pixel::alphaOf(o);
    if (f.inner) {
        if (f.knockout || f.hideObject) return withAlpha(f.color, pixel::div255(shadowAlpha * oa));
        if (oa == 0) return 0;
        // The shadow over the object, the object's alpha kept.
        const uint32_t keep = 255 - shadowAlpha;
        auto mix = [&](int shift) {
            return pixel::div255(((f.color >> shift) & 0xFF) * shadowAlpha + ((o >> shift) & 0xFF) * keep) << shift;
        };
        return (oa << 24) | mix(16) | mix(8) | mix(0);
    }
    if (f.knockout) return withAlpha(f.color, pixel::div255(shadowAlpha * (255 - oa)));
    if (f.hideObject) return withAlpha(f.color, shadowAlpha);
    return pixel::overTransparent(withAlpha(f.color, shadowAlpha), o, oa);
}

// The picture of `out` that one filter makes of `source` (which covers `from`; everything
// outside it is clear).
std::shared_ptr<BitmapData> applyShadow(const Step& s, const BitmapData& source, const Area& from, const Area& out) {
    const DropShadowFilter& f = s.filter;
    // What an inner shadow is cast from is the inverse of the object's alpha.
    const uint32_t outside = (f.inner ? 255u : 0u) << kFractionBits;

    // The shadow's pixels that reach `out`, cut to where the object can change them; outside
    // that area the shadow is `outside` everywhere.
    int passes = s.passes;
    Area shade;
    for (;;) {
        const int64_t sx = int64_t{s.rx} * passes, sy = int64_t{s.ry} * passes;
        shade = out.moved(-s.dx, -s.dy).grown(sx, sy).meet(from.grown(sx, sy));
        if (passes == 0 || shade.size() * passes * 2 <= FilterPainter::kMaxBlurWork) break;
        --passes;
    }
    if (shade.size() > BitmapData::kMaxPixels) return nullptr;
    auto result = pictureOf(out);
    if (!result) return nullptr;

    const uint32_t* src = source.constData();
    const int64_t srcStride = source.stride();
    auto objectAt = [&](int64_t x, int64_t y) {
        return from.contains(x, y) ? src[(y - from.y0) * srcStride + (x - from.x0)] : 0u;
    };

    const int64_t w = shade.width(), h = shade.height();
    std::vector<uint32_t> alphas(static_cast<size_t>(w * h));
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) {
            const uint32_t a = pixel::alphaOf(objectAt(shade.x0 + x, shade.y0 + y));
            alphas[y * w + x] = (f.inner ? 255 - a : a) << kFractionBits;
        }
    blur(alphas, w, h, s, passes, outside);

    const uint32_t m255 = pixel::alphaStep(f.alpha);
    const Strength strength(f.strength);
    uint32_t* dst = result->data();
    const int64_t dstStride = result->stride();
    for (int64_t y = out.y0; y < out.y1; ++y)
        for (int64_t x = out.x0; x < out.x1; ++x) {
            const int64_t qx = x - s.dx, qy = y - s.dy;
            const uint32_t b = shade.contains(qx, qy) ? alphas[(qy - shade.y0) * w + (qx - shade.x0)] : outside;
            const uint32_t strong = strength(b);
            dst[(y - out.y0) * dstStride + (x - out.x0)] = compose(f, objectAt(x, y), pixel::scaleAlpha(strong, m255));
        }
    result->markChanged();
    return result;
}

}  // namespace

bool FilterPainter::paint(const DisplayObject& obj, const Matrix& m, double alpha, BitmapData& target,
                          const Rectangle* clip, const PaintContent& content) {
    if (target.disposed()) return true;
    const Area visible = areaOf(clip ? pixelsWithCentresIn(*clip, target.rect()) : target.rect());
    const Area bounds = outward(m.transformRect(obj.getBounds(nullptr)));
    if (visible.empty() || bounds.empty()) return true;

    const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    std::vector<Step> steps;
    for (const DropShadowFilter& f : obj.filters()) steps.push_back(plan(f, scale));
    const size_t n = steps.size();

    // need[i]: where the picture after i filters matters; reach[i]: where it can be other than
    // clear. Each picture is made for the part where both hold.
    std::vector<Area> need(n + 1), reach(n + 1);
    need[n] = visible;
    for (size_t i = n; i > 0; --i) {
        const Step& s = steps[i - 1];
        need[i - 1] = need[i].join(need[i].moved(-s.dx, -s.dy).grown(s.spreadX(), s.spreadY()));
    }
    reach[0] = bounds;
    for (size_t i = 1; i <= n; ++i) {
        const Step& s = steps[i - 1];
        reach[i] = s.filter.inner ? reach[i - 1]
                                  : reach[i - 1].join(reach[i - 1].moved(s.dx, s.dy).grown(s.spreadX(), s.spreadY()));
    }

    Area area = reach[0].meet(need[0]);
    if (area.empty()) return true;
    std::shared_ptr<BitmapData> picture = pictureOf(area);
    if (!picture) return false;
    content(*picture, m * Matrix::translation(static_cast<double>(-area.x0), static_cast<double>(-area.y0)));
    for (size_t i = 0; i < n; ++i) {
        const Area out = reach[i + 1].meet(need[i + 1]);
        if (out.empty()) return true;
        picture = applyShadow(steps[i], *picture, area, out);
        if (!picture) return false;
        area = out;
    }
    target.draw(*picture, Matrix::translation(static_cast<double>(area.x0), static_cast<double>(area.y0)), alpha, clip);
    return true;
}

}  // namespace rt
