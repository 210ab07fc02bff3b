/*
 * Compares the menu behind slot 0 with the current menu. Both conditions resolve the slot through
 * menuOf(), whose null result they must test before comparing.
 */
#include "engine/conditions/MenuConditions.h"

#include "engine/GameSettings.h"
#include "engine/functions/Slots.h"
#include "engine/menus/Menu.h"

namespace lumora {

Menu* IsCurrentMenu::menuOf(const Arguments& arguments) {
    VariableBase* target = Slots::target(arguments, 0);
    return target ? target->asMenu() : nullptr;
}

bool IsCurrentMenu::execute(VariableBase*, const Arguments& arguments) {
    Menu* menu = menuOf(arguments);
    return menu && menu == GameSettings::get().currentMenu;
}

bool IsNotCurrentMenu::execute(VariableBase*, const Arguments& arguments) {
    Menu* menu = IsCurrentMenu::menuOf(arguments);
    // While currentMenu is null, a slot that stands for a menu gives true.
    return menu && menu != GameSettings::get().currentMenu;
}

}  // namespace lumora
