#pragma once
#include <memory>

#include "engine/menus/ItemBase.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora {

// A filled rectangle of pixels, width by height, made at its first show and refilled at every
// show; in edit mode it shows pale red instead.
class ItemBitmap : public ItemBase {
public:
    static constexpr uint32_t kEditModeFill = 0x33FF0000;

    explicit ItemBitmap(pugi::xml_node element);

    std::shared_ptr<rt::BitmapData> bmd;

    void update() override;
    // Drops the pixels so they are made again at the size of that moment.
    void setup() override;
};

}  // namespace lumora
