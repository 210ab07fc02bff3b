/*
 * Stores pixels and does the per-pixel reads, writes, fills and copies between pictures. The copy
 * operations turn the destination into whole pixels, clip source and target together with
 * clipCopy(), and then work row by row without further bounds checks. Two rules hold throughout:
 * writes into an opaque picture leave alpha at 0xFF, and version_ rises when pixels are written.
 * Disposal sets the size to zero, so the ordinary bounds checks and clipping then reject
 * everything.
 */
#include "runtime/graphics/BitmapData.h"

#include "runtime/graphics/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace rt {

bool BitmapData::validSize(int64_t width, int64_t height) {
    // The area is computed in 64 bits and only after both sides have passed. 8192 x 2048 is
    // exactly 16777216 pixels and allowed; 8192 x 2049 is refused.
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// Expects a size that validSize() has accepted. On an opaque picture a fill of 0x00123456 is
// stored as 0xFF123456.
BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : width_(width), height_(height), transparent_(transparent),
      pixels_(static_cast<size_t>(width) * height, transparent ? fill : (fill | 0xFF000000u)) {}

std::shared_ptr<BitmapData> BitmapData::create(int width, int height, bool transparent, uint32_t fill) {
    if (!validSize(width, height))
        throw std::invalid_argument("invalid picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " (each side 1.." + std::to_string(kMaxSide) + ", at most " +
                                    std::to_string(kMaxPixels) + " pixels)");
    return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, fill));
}

std::shared_ptr<BitmapData> BitmapData::tryCreate(int width, int height, bool transparent, uint32_t fill) noexcept {
    if (!validSize(width, height)) return nullptr;
    // An allowed size can still fail to allocate; the exception must not leave this noexcept
    // function.
    try {
        return std::shared_ptr<BitmapData>(new BitmapData(width, height, transparent, fill));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFFu; }
uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return row(y)[x];
}
void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& p = row(y)[x];
    // Keeping the old alpha byte also keeps an opaque picture at 0xFF.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFFu);
    ++version_;
}
void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    row(y)[x] = transparent_ ? argb : (argb | 0xFF000000u);
    ++version_;
}
void BitmapData::fillRect(const IntRect& r, uint32_t argb) {
    IntRect c = r.intersection(rect());
    if (c.isEmpty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    for (int y = c.y; y < c.y + c.height; ++y) std::fill_n(row(y) + c.x, c.width, argb);
    ++version_;
}

namespace {

// Whole-pixel position of a coordinate, rounded down; false for NaN, infinities and absurd values.
bool toPixel(double v, int& out) {
    // The limits keep the value inside int, where the cast is defined. Rounding is towards minus
    // infinity, so -0.5 gives -1, not 0.
    if (!std::isfinite(v) || v < -1e9 || v > 1e9) return false;
    out = static_cast<int>(std::floor(v));
    return true;
}

// The part of srcRect inside src, moved to dest and cut to the target, as a source rectangle and
// the destination of its top-left corner. Empty when nothing is left.
struct CopyArea {
    IntRect source;
    int dx = 0;
    int dy = 0;
};

CopyArea clipCopy(const IntRect& srcRect, const IntRect& srcBounds, int destX, int destY, const IntRect& dstBounds) {
    IntRect s = srcRect.intersection(srcBounds);
    if (s.isEmpty()) return {};
    // Where the kept part lands; far outside the target it cannot be seen at all.
    long long x = (long long)destX + s.x - srcRect.x, y = (long long)destY + s.y - srcRect.y;
    // The sums are 64-bit because destX and the offsets may overflow int together. Whatever passes
    // these limits fits in int, so the narrowing below loses nothing.
    if (x > dstBounds.x + dstBounds.width || y > dstBounds.y + dstBounds.height || x < -(1LL << 30) ||
        y < -(1LL << 30))
        return {};
    const int dx = int(x), dy = int(y);
    IntRect d = IntRect{dx, dy, s.width, s.height}.intersection(dstBounds);
    if (d.isEmpty()) return {};
    // What the target cuts off on the left or top is skipped in the source as well. Copying 10
    // columns from source x 0 to x -3 leaves d.x = 0 and d.width = 7, so the source starts at 0 +
    // 0 - (-3) = 3.
    return {{s.x + d.x - dx, s.y + d.y - dy, d.width, d.height}, d.x, d.y};
}

uint32_t channelShift(BitmapDataChannel c, bool& ok) {
    ok = true;
    switch (c) {
        case BitmapDataChannel::Red: return 16;
        case BitmapDataChannel::Green: return 8;
        case BitmapDataChannel::Blue: return 0;
        case BitmapDataChannel::Alpha: return 24;
    }
    // Reached by a value that is no single channel, such as 3 for Red and Green combined;
    // copyChannel() then does nothing.
    ok = false;
    return 0;
}

}  // namespace

void BitmapData::copyPixels(const BitmapData& src, const IntRect& srcRect, Point destPoint, bool mergeAlpha) {
    int dx = 0, dy = 0;
    if (disposed_ || src.disposed_ || !toPixel(destPoint.x, dx) || !toPixel(destPoint.y, dy)) return;
    CopyArea area = clipCopy(srcRect, src.rect(), dx, dy, rect());
    if (area.source.isEmpty()) return;
    const IntRect& s = area.source;

    // Copying within one picture may overlap: work from a copy of the source rows.
    std::vector<uint32_t> scratch;
    const uint32_t* base = src.pixels_.data();
    int srcStride = src.width_, sx = s.x, sy = s.y;
    if (&src == this) {
        scratch.resize(static_cast<size_t>(s.width) * s.height);
        for (int y = 0; y < s.height; ++y) std::copy_n(src.row(s.y + y) + s.x, s.width, scratch.data() + size_t(y) * s.width);
        // The scratch rows are packed without gaps, so the stride becomes the copied width and the
        // origin moves to 0, 0.
        base = scratch.data();
        srcStride = s.width;
        sx = sy = 0;
    }
    // An opaque source has alpha 255 everywhere, where blending would give the source pixel
    // anyway, so it is copied directly. A source with alpha going onto an opaque picture is
    // blended whatever mergeAlpha says.
    const bool replace = !src.transparent_ || (transparent_ && !mergeAlpha);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* from = base + static_cast<size_t>(sy + y) * srcStride + sx;
        uint32_t* to = row(area.dy + y) + area.dx;
        if (replace) {
            std::copy_n(from, s.width, to);
            // Forces alpha again in case the source's pixels were written raw through data().
            if (!transparent_)
                for (int x = 0; x < s.width; ++x) to[x] |= 0xFF000000u;
        } else if (transparent_) {
            pixel::blendRowOntoTransparent(to, from, s.width, 255);
        } else {
            pixel::blendRowOntoOpaque(to, from, s.width, 255);
        }
    }
    ++version_;
}

void BitmapData::copyChannel(const BitmapData& src, const IntRect& srcRect, Point destPoint,
                             BitmapDataChannel sourceChannel, BitmapDataChannel destChannel) {
    int dx = 0, dy = 0;
    if (disposed_ || src.disposed_ || !toPixel(destPoint.x, dx) || !toPixel(destPoint.y, dy)) return;
    bool okFrom = false, okTo = false;
    uint32_t from = channelShift(sourceChannel, okFrom), to = channelShift(destChannel, okTo);
    // Checked before anything is written, so a refused copy leaves the version unchanged.
    if (!okFrom || !okTo || (to == 24 && !transparent_)) return;
    CopyArea area = clipCopy(srcRect, src.rect(), dx, dy, rect());
    if (area.source.isEmpty()) return;
    const IntRect& s = area.source;
    // Rows are read before they are written, so the same picture as source only matters when the
    // rectangles overlap; a copy of the source channel keeps that case right too.
    std::vector<uint8_t> values(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* r = src.row(s.y + y) + s.x;
        for (int x = 0; x < s.width; ++x) values[size_t(y) * s.width + x] = static_cast<uint8_t>(r[x] >> from);
    }
    // Clears just the target channel: for Green, to is 8 and keep is 0xFFFF00FF.
    const uint32_t keep = ~(0xFFu << to);
    for (int y = 0; y < s.height; ++y) {
        uint32_t* r = row(area.dy + y) + area.dx;
        for (int x = 0; x < s.width; ++x) r[x] = (r[x] & keep) | (uint32_t{values[size_t(y) * s.width + x]} << to);
    }
    ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (disposed_) return nullptr;
    // Just size, kind and pixels are carried over; the copy starts at version 0 with no
    // premultiplied pixels or kept drawings.
    return std::shared_ptr<BitmapData>(new BitmapData(this));
}

void BitmapData::dispose() {
    // With both sides 0, rect() is empty and each coordinate test fails, so the pixel methods
    // never reach the freed storage.
    width_ = height_ = 0;
    disposed_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
    premultiplied_.clear();
    premultiplied_.shrink_to_fit();
    premultipliedKnown_ = false;
    kept_.reset();
    ++version_;
}

bool BitmapData::compare(const BitmapData& o) const {
    // Versions are not compared, so pictures with different histories can be equal.
    return width_ == o.width_ && height_ == o.height_ && transparent_ == o.transparent_ && pixels_ == o.pixels_;
}

uint32_t* BitmapData::data() {
    // Counted when the pointer is handed out, even if the caller only reads; constData() reads
    // without a bump.
    ++version_;
    return pixels_.data();
}

}  // namespace rt
