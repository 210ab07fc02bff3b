/*
 * Hands the base its key, texts and event name; slot 0 names the clicked item.
 */
#include "engine/events/MouseClick.h"

namespace lumora {

MouseClick::MouseClick()
    : ArgumentEventFunction("mouseClick", "Click a display object",
                            "Click on item: {0, null, menuItem, VARIABLEBASED, MENUITEM}", "MOUSECLICK") {}

}  // namespace lumora
