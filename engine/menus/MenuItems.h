#pragma once
#include <vector>

namespace lumora {

class ItemBase;

// Every item in creation order, the order saved state records them in.
class MenuItems {
public:
    static const std::vector<ItemBase*>& menuItemsInOrder();
};

}  // namespace lumora
