#include "plugins/DurerArEdovur4/DollSystem.h"

#include <algorithm>

#include "engine/menus/ItemBase.h"

namespace lumora::dressup {

// Both tables are never destroyed: displays leave them from their destructors, which may run
// when an engine is torn down at program exit, after ordinary statics are gone.
std::map<int32_t, MainGameDisplay*>& DollSystem::dolls() {
    static auto* table = new std::map<int32_t, MainGameDisplay*>;
    return *table;
}

MainGameDisplay* DollSystem::getDoll(int32_t dollId) {
    auto it = dolls().find(dollId);
    return it == dolls().end() ? nullptr : it->second;
}

bool DollSystem::registerDoll(int32_t dollId, MainGameDisplay* display) {
    if (dollId < 0) return false;
    dolls()[dollId] = display;
    return true;
}

void DollSystem::forget(const MainGameDisplay* display) {
    std::erase_if(dolls(), [display](const auto& entry) { return entry.second == display; });
}

std::vector<ItemBase*>& DollSystem::dollsSpecial() {
    static auto* list = new std::vector<ItemBase*>;
    return *list;
}

int DollSystem::getDollSpecial(int32_t id) {
    auto& list = dollsSpecial();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id) return static_cast<int>(i);
    return -1;
}

void DollSystem::forgetSpecial(const ItemBase* display) { std::erase(dollsSpecial(), display); }

}  // namespace lumora::dressup
