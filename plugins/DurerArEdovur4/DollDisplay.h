#pragma once
#include <cstdint>
#include <memory>

#include "engine/menus/ItemBase.h"
#include "runtime/graphics/BitmapData.h"

namespace lumora::dressup {

// A copy of a doll's picture on another menu: each update recomposes the doll registered at its
// dollId and copies the doll's canvas onto its own. It does not follow later changes of the doll
// until it is updated again.
class DollDisplay : public ItemBase {
public:
    static constexpr const char* kNodeType = "plugin-sorrelbyDurerArEdovur4-dollDisplay";
    static constexpr uint32_t kFill = 0xFF339900;

    explicit DollDisplay(pugi::xml_node element);

    // None when the item's size allows no canvas.
    std::shared_ptr<rt::BitmapData> bmd;
    int32_t dollId = 0;

    void update() override;
};

}  // namespace lumora::dressup
