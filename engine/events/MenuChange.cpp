/*
 * Hands the base its key, texts and event name; slot 0 names the menu.
 */
#include "engine/events/MenuChange.h"

namespace lumora {

MenuChange::MenuChange()
    : ArgumentEventFunction("menuChange", "Menu changed",
                            "{0, null, menu, VARIABLEBASED, MENU} just became the current menu", "MENUCHANGE") {}

}  // namespace lumora
