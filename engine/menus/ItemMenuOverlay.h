#pragma once
#include <cstdint>

#include "engine/menus/ItemBase.h"

namespace lumora {

class Menu;

// Shows another menu inside its own display whenever its menu is shown, unless that would put
// a menu inside itself or the menu is there already.
class ItemMenuOverlay : public ItemBase {
public:
    explicit ItemMenuOverlay(pugi::xml_node element);

    int32_t overlayMenuId = 0;
    Menu* chosenMenu = nullptr;

    // Binds the menu of overlayMenuId, after all menus are loaded.
    void setup() override;
};

}  // namespace lumora
