#include "engine/menus/Items.h"

#include "engine/EngineContext.h"

namespace lumora {

ItemBase* Items::getItem(int id) {
    auto& table = EngineContext::current().items;
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

void Items::setItem(int id, ItemBase* item) {
    if (id < 0) return;  // a negative id can never be looked up again
    EngineContext::current().items[id] = item;
}

}  // namespace lumora
