#pragma once
#include "engine/menus/ItemBase.h"

namespace lumora {

// An item that reads nothing of its own and draws nothing; it sits at 0, 0.
class ItemRectangle : public ItemBase {
public:
    explicit ItemRectangle(pugi::xml_node element) : ItemBase(element) {}
};

}  // namespace lumora
