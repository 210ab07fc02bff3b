#pragma once
#include "engine/menus/ItemBase.h"
#include "runtime/dynamic/Value.h"

namespace lumora::dressup {

// A library picture meant to be shown inside a visual effect from an effects module. The game
// ships no effects module, so set-up returns at once and the item shows nothing; no code is
// ever loaded for it.
class MenuButtonDisplay : public ItemBase {
public:
    static constexpr const char* kSubType = "plugin_sorrelbyDurerArEdovur4_menuButton";

    explicit MenuButtonDisplay(pugi::xml_node element);

    rt::Value loadedEffects;
    rt::Value selectedEffect;

    void setup() override {}
    void update() override {}
};

}  // namespace lumora::dressup
