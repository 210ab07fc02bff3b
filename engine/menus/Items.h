#pragma once
#include <vector>

namespace lumora {

class ItemBase;

// Every item by id (a later item with the same id takes the slot).
class Items {
public:
    static ItemBase* getItem(int id);
    static void setItem(int id, ItemBase* item);
};

// Every item in creation order, the order saved state records them in.
class MenuItems {
public:
    static const std::vector<ItemBase*>& menuItemsInOrder();
};

}  // namespace lumora
