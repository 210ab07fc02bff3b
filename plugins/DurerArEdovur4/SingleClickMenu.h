#pragma once
#include <cstdint>

#include "engine/menus/ItemBase.h"

namespace lumora::dressup {

// An inert square: a click raises the engine's click event like any item and, when a doll is
// registered at its dollId, sends a diagnostic.
class SingleClickMenu : public ItemBase {
public:
    static constexpr uint32_t kColor = 0xFF339933;
    static constexpr int kSide = 100;

    explicit SingleClickMenu(pugi::xml_node element);

    // Called after the engine's click event of this item.
    void clicked();

private:
    rt::ListenerHandle click_{};
};

}  // namespace lumora::dressup
