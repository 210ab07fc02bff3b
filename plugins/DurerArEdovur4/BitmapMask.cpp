#include "plugins/DurerArEdovur4/BitmapMask.h"

#include <cmath>

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/Library.h"

namespace lumora::dressup {

namespace {

std::vector<std::string> splitColors(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(';', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

int pixels(double side) { return std::isfinite(side) ? Convert::toInt(side) : 0; }

}  // namespace

BitmapMask::BitmapMask(pugi::xml_node element) {
    if (GameDocument::attr(element, "mask") != "true") return;
    bitmap = GameDocument::attr(element, "bitmap");
    width = Convert::toNumber(GameDocument::attr(element, "width"));
    height = Convert::toNumber(GameDocument::attr(element, "height"));
    count = Convert::toNumber(GameDocument::attr(element, "maskCount"));
    colors = splitColors(GameDocument::attr(element, "maskColors"));
}

void BitmapMask::setColor(int index, const std::string& color) {
    if (index >= 0 && static_cast<size_t>(index) < colors.size()) colors[index] = color;
}

uint32_t BitmapMask::readColor(const std::string& text) {
    double v = Convert::toNumber(text);
    if (std::isnan(v)) return 0;
    if (v < 0) v = 0;
    if (v > 0xFFFFFF) v = 0xFFFFFF;
    return 0xFF000000u | static_cast<uint32_t>(v);
}

uint32_t BitmapMask::colorAt(int64_t k) const {
    if (k < 0 || static_cast<uint64_t>(k) >= colors.size()) return kMissingColor;
    return readColor(colors[static_cast<size_t>(k)]);
}

std::shared_ptr<rt::BitmapData> BitmapMask::render() const {
    const int w = pixels(width), h = pixels(height);
    auto result = rt::BitmapData::tryCreate(w, h, true, 0);
    if (!result) return nullptr;
    auto strip = Library::getBitmapData(bitmap);
    if (!strip) return result;

    // Number of colour layers: k runs while k < count.
    const double layers = std::isnan(count) || count <= 0 ? 0 : std::ceil(count);
    // Tiles from this one on lie wholly outside the strip, so their layers are solid colour.
    const int64_t firstOutside = (int64_t(strip->width()) + w - 1) / w;
    const int64_t inside = static_cast<int64_t>(std::min<double>(layers, double(std::max<int64_t>(firstOutside - 1, 0))));

    for (int64_t k = 0; k < inside; ++k) {
        auto layer = rt::BitmapData::create(w, h, true, colorAt(k));
        layer->copyChannel(*strip, rt::IntRect{int(w * (k + 1)), 0, w, h}, rt::Point{0, 0}, rt::BitmapDataChannel::Blue,
                           rt::BitmapDataChannel::Alpha);
        result->copyPixels(*layer, layer->rect(), rt::Point{0, 0}, true);
    }
    // A solid opaque layer hides every layer under it, so among the solid layers only the
    // topmost opaque one shows; transparent ones (unreadable colours) show nothing. Searching from
    // the top keeps a huge count cheap: past the colour list every colour is opaque red.
    if (layers > double(inside)) {
        for (double k = layers - 1; k >= double(inside); k -= 1) {
            uint32_t color = colorAt(k >= double(colors.size()) ? int64_t(colors.size()) : int64_t(k));
            if (color >> 24) {
                auto layer = rt::BitmapData::create(w, h, true, color);
                result->copyPixels(*layer, layer->rect(), rt::Point{0, 0}, true);
                break;
            }
        }
    }
    result->copyPixels(*strip, rt::IntRect{0, 0, w, h}, rt::Point{0, 0}, true);
    return result;
}

}  // namespace lumora::dressup
