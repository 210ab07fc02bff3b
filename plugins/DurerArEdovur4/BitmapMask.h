#pragma once
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "runtime/graphics/BitmapData.h"

namespace lumora::dressup {

// A colourable picture: a strip of count + 1 tiles of width x height side by side. Tile 0 is the
// base, drawn over everything; the blue channel of tile k (k >= 1) says how much of colour k - 1
// shows. Colour 0 lies lowest, each following colour over the previous ones.
class BitmapMask {
public:
    static constexpr uint32_t kMissingColor = 0xFFFF0000;

    explicit BitmapMask(pugi::xml_node element);

    std::string bitmap;
    double count = 0;
    double width = 0;
    double height = 0;
    std::vector<std::string> colors;

    // Replaces entry `index` of colors when the list has it.
    void setColor(int index, const std::string& color);
    // A new transparent picture of the coloured item; fully transparent when the strip is not in
    // the library, none when width or height is below one pixel.
    std::shared_ptr<rt::BitmapData> render() const;

    // The opaque colour of a colour text: a number limited to 0..0xFFFFFF; not a number gives
    // the fully transparent 0.
    static uint32_t readColor(const std::string& text);
    // Colour k: its entry read as above, opaque red when the list has no entry k.
    uint32_t colorAt(int64_t k) const;
};

}  // namespace lumora::dressup
