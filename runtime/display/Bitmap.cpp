/*
 * Draws a shared picture through a given transform and answers bounds, hit and version queries
 * about it. These all ask shows() first, so a missing, disposed or zero-width picture paints
 * nothing, has empty bounds, is never hit and reports version 0. Setters call markChanged() so
 * that the tree's stamp moves on.
 */
#include "runtime/display/Bitmap.h"

#include <cmath>

namespace rt {

namespace {
bool shows(const std::shared_ptr<BitmapData>& d) { return d && !d->disposed() && d->width() > 0; }
}  // namespace

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing)
    : data_(std::move(data)), smoothing_(smoothing) {
    // Going through the setter leaves the default "auto" in place when the given mode is unknown.
    setPixelSnapping(pixelSnapping);
}

Bitmap::~Bitmap() = default;

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == data_) return;
    data_ = std::move(data);
    markChanged();
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    smoothing_ = v;
    markChanged();
}

void Bitmap::setPixelSnapping(const std::string& v) {
    if (v != "auto" && v != "always" && v != "never") return;
    pixelSnapping_ = v;
    markChanged();
}

void Bitmap::paint(BitmapData& target, const Matrix& toTarget, double alpha, const Rectangle* clip) const {
    if (!shows(data_)) return;
    Matrix m = toTarget;
    // Snapping moves the picture onto whole target pixels: "always" whenever, "auto" only
    // when the picture is drawn unscaled and unrotated.
    bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
    if (pixelSnapping_ == "always" || (pixelSnapping_ == "auto" && plain)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    target.draw(*data_, m, alpha, clip, smoothing_);
}

Rectangle Bitmap::localContentBounds() const {
    if (!shows(data_)) return {};
    return {0, 0, static_cast<double>(data_->width()), static_cast<double>(data_->height())};
}

bool Bitmap::hitTestLocal(Point local) const {
    // Written as !(x >= 0) so that NaN is refused as well, before the casts to int below.
    if (!shows(data_) || !(local.x >= 0) || !(local.y >= 0)) return false;
    double fx = std::floor(local.x), fy = std::floor(local.y);
    if (fx >= data_->width() || fy >= data_->height()) return false;
    // The top byte is alpha: 0x01FFFFFF gives 1 and is hit, 0x00FFFFFF gives 0 and is not.
    return (data_->getPixel32(static_cast<int>(fx), static_cast<int>(fy)) >> 24) != 0;
}

uint64_t Bitmap::contentVersion() const { return shows(data_) ? data_->version() : 0; }

}  // namespace rt
