#pragma once
#include <cstdint>

#include "engine/menus/ItemBase.h"

namespace lumora::dressup {

// A 40 x 40 square centred on its x, y that, when clicked, paints or sends to a frame every
// item of one id of one special doll display. The engine hears the click first.
class MenuButtonDisplaySpecial : public ItemBase {
public:
    static constexpr const char* kSubType = "plugin_sorrelbyDurerArEdovur4_menuButtonSpecial";
    static constexpr uint32_t kRest = 0x999999;
    static constexpr uint32_t kOver = 0x000000;
    static constexpr double kAlpha = 0.9;

    explicit MenuButtonDisplaySpecial(pugi::xml_node element);

    void setup() override;
    void update() override {}
    // The button's change, as a click makes it after the engine's event.
    void apply() const;

private:
    void drawSquare(uint32_t color);
    bool setUp_ = false;
};

}  // namespace lumora::dressup
