#pragma once
#include <memory>
#include <pugixml.hpp>

#include "engine/menus/ItemBase.h"

namespace rt {
class BitmapData;
}

namespace lumora::bridge {

// The internal-advert item: a white 300 x 250 placeholder over which the wrapper lays its
// house-advert banner. Showing its menu asks for the banner at the item's place, hiding the
// menu removes it; before the handshake the placeholder shows alone.
class QVInternalAd : public ItemBase {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 250;

    explicit QVInternalAd(pugi::xml_node element);

    const std::shared_ptr<rt::BitmapData>& picture() const { return picture_; }

private:
    std::shared_ptr<rt::BitmapData> picture_;
};

}  // namespace lumora::bridge
