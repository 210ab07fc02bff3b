/*
 * Looks the menu up by id in setup, not in the constructor; the show hook reads chosenMenu when it
 * runs, so it does nothing until a menu is bound.
 */
#include "engine/menus/ItemMenuOverlay.h"

#include "engine/Convert.h"
#include "engine/GameDocument.h"
#include "engine/GameSettings.h"
#include "engine/menus/Menus.h"

namespace lumora {

ItemMenuOverlay::ItemMenuOverlay(pugi::xml_node element) : ItemBase(element) {
    overlayMenuId = Convert::toInt(GameDocument::attr(element, "menuId"));
    placeAtXY();
    onShow = [this] {
        if (chosenMenu) GameSettings::showMenu(chosenMenu, display.get());
    };
}

void ItemMenuOverlay::setup() { chosenMenu = Menus::getMenu(overlayMenuId); }

}  // namespace lumora
