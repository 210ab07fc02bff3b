/*
 * Gives read access to the current engine's creation-order item list, so the result belongs to
 * that engine context.
 */
#include "engine/menus/MenuItems.h"

#include "engine/EngineContext.h"

namespace lumora {

const std::vector<ItemBase*>& MenuItems::menuItemsInOrder() { return EngineContext::current().menuItemsInOrder; }

}  // namespace lumora
