#pragma once
namespace lumora {

class ItemBase;

// Every item by id (a later item with the same id takes the slot).
class Items {
public:
    static ItemBase* getItem(int id);
    static void setItem(int id, ItemBase* item);
};

}  // namespace lumora
