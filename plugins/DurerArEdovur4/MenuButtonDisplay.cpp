/*
 * Builds the menu button item with an empty tick and its subtype.
 */
#include "plugins/DurerArEdovur4/MenuButtonDisplay.h"

namespace lumora::dressup {

MenuButtonDisplay::MenuButtonDisplay(pugi::xml_node element) : ItemBase(element) {
    tick = [] {};
    subType = kSubType;
}

}  // namespace lumora::dressup
