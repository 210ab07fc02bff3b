#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/variables/VariableBase.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace lumora {

class CustomVariable;
class Menu;

// A display item of a menu: registers itself by id and in creation order, carries its own
// display (placed in the menu's display), and raises "MOUSECLICK" when clicked. Kinds draw into
// the display and set the optional tick, onShow and onHide hooks.
class ItemBase : public VariableBase {
public:
    explicit ItemBase(pugi::xml_node element);
    ~ItemBase() override;

    std::shared_ptr<rt::Sprite> display = std::make_shared<rt::Sprite>();
    int32_t width = 1;
    int32_t height = 1;
    bool initiallyVisible = true;
    bool initiallyMouseEnabled = true;
    Menu* inMenu = nullptr;
    CustomVariable* visibilityGroup = nullptr;
    std::function<void()> tick;
    std::function<void()> onShow;
    std::function<void()> onHide;

    ItemBase* asItem() override { return this; }

    // Raises "MOUSECLICK" with this item, then gives the keyboard focus back to the stage.
    void mouseClick();

protected:
    // The attribute x and y read as numbers, as kinds place their display.
    void placeAtXY();
    void bindClick();
    void unbindClick();

private:
    rt::ListenerHandle click_{};
};

}  // namespace lumora
