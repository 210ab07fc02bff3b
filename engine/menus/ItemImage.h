#pragma once
#include <cstdint>
#include <memory>

#include "engine/menus/ItemBase.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora {

// A library picture, taken at the first show at which the picture is in the library and fixed
// from then on: a later picture under the same path changes nothing.
class ItemImage : public ItemBase {
public:
    explicit ItemImage(pugi::xml_node element);

    bool alreadyUpdated = false;

    // The picture's pixel at column x, row y in its own pixels; 0 outside it and before it is
    // taken.
    uint32_t getColor(int32_t x, int32_t y) const;
    const std::shared_ptr<rt::BitmapData>& copy() const { return copy_; }

private:
    void copyStep();
    std::shared_ptr<rt::BitmapData> copy_;
};

}  // namespace lumora
