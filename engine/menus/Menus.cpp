/*
 * Builds the current engine's menu table from the game definition. Loading an id that is already
 * in the table refreshes that menu in place, so pointers held elsewhere stay valid.
 */
#include "engine/menus/Menus.h"

#include "engine/Convert.h"
#include "engine/EngineContext.h"
#include "engine/GameDocument.h"
#include "engine/menus/Menu.h"
#include "engine/variables/Variables.h"

namespace lumora {

void Menus::load(pugi::xml_node document) {
    pugi::xml_node root = GameDocument::rootOf(document);
    for (pugi::xml_node e : root.child("menus").children("menu")) loadMenu(e);
}

Menu* Menus::loadMenu(pugi::xml_node element) {
    int id = Convert::toInt(GameDocument::attr(element, "id"));
    if (Menu* existing = getMenu(id)) {
        existing->reLoad();
        return existing;
    }
    Menu* menu = Variables::make<Menu>(element);
    // The constructor has already run reLoad, so the id is set and the items are loaded before the
    // menu can be found here.
    EngineContext::current().menus[menu->id] = menu;
    return menu;
}

Menu* Menus::getMenu(int id) {
    if (id < 0) return nullptr;
    auto& table = EngineContext::current().menus;
    // find is used because operator[] would insert a null menu for an unknown id.
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace lumora
