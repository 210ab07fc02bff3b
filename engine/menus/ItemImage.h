#pragma once
#include <cstdint>
#include <memory>

#include "engine/menus/ItemBase.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora {

// A copy of a library picture, made at the first show at which the picture is in the library
// and fixed from then on.
class ItemImage : public ItemBase {
public:
    explicit ItemImage(pugi::xml_node element);

    bool alreadyUpdated = false;

    // The copy's pixel at column x, row y in its own pixels; 0 outside the copy and before the
    // copy exists.
    uint32_t getColor(int32_t x, int32_t y) const;
    const std::shared_ptr<rt::BitmapData>& copy() const { return copy_; }

private:
    void copyStep();
    std::shared_ptr<rt::BitmapData> copy_;
};

}  // namespace lumora
