#include "runtime/graphics/BitmapData.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rt {

bool BitmapData::validSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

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

void BitmapData::copyPixels(const BitmapData&, const IntRect&, Point, bool) {}
void BitmapData::copyChannel(const BitmapData&, const IntRect&, Point, BitmapDataChannel, BitmapDataChannel) {}
void BitmapData::draw(const BitmapData&, const Matrix&, double, const Rectangle*, bool) {}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (disposed_) return nullptr;
    auto copy = std::shared_ptr<BitmapData>(new BitmapData(width_, height_, transparent_, 0));
    copy->pixels_ = pixels_;
    return copy;
}

void BitmapData::dispose() {
    width_ = height_ = 0;
    disposed_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
    ++version_;
}

bool BitmapData::compare(const BitmapData& o) const {
    return width_ == o.width_ && height_ == o.height_ && transparent_ == o.transparent_ && pixels_ == o.pixels_;
}

uint32_t* BitmapData::data() {
    ++version_;
    return pixels_.data();
}

}  // namespace rt
