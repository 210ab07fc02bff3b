#pragma once
#include <memory>
#include <vector>

#include "engine/variables/VariableBase.h"
#include "runtime/display/Sprite.h"

namespace lumora {

class ItemBase;

// One screen of the game, made from a menu element: its display holds its items' displays in
// the positions their elements have among the menu element's children.
class Menu : public VariableBase {
public:
    explicit Menu(pugi::xml_node element);

    std::shared_ptr<rt::Sprite> display = std::make_shared<rt::Sprite>();
    std::vector<ItemBase*> itemsInOrder;

    Menu* asMenu() override { return this; }

    // Re-reads id, label and the startup flag, then places the items that exist and creates the
    // ones that do not (items of plug-in kinds appear once their plug-in is loaded).
    void reLoad();
    // Chooses the item's kind and makes it: a built-in kind, replaced by the last plug-in that
    // answers. Gives none when no kind knows the type.
    ItemBase* loadItem(pugi::xml_node element, int position);
    // update of each item, in order.
    void update() override;

private:
    void place(ItemBase* item, int position);
};

}  // namespace lumora
